// Numbers in texts are always written and read in the C locale, whatever locale the host set.
#pragma once

#include <locale.h>
#include <clocale>

// Switches the calling thread to the C locale for the holder's life.
class CCLocaleScope {
public:
    CCLocaleScope() : m_previous(uselocale(Locale())) {}
    ~CCLocaleScope() { uselocale(m_previous); }
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    static locale_t Locale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        return c;
    }

    locale_t m_previous;
};

#include "zontara/app/editor/password_digest.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QPasswordDigestor>

#include <charconv>
#include <string_view>
#include <vector>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

// The form written now: PBKDF2 with HMAC-SHA-256.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kIterations = 100000;
// The form written before, still read so that older patches stay protected.
constexpr std::string_view kOldScheme = "sha256";
constexpr int kOldIterations = 20000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray OldDigest(const QByteArray& salt, const std::string& password, int iterations) {
    QByteArray state = salt + QByteArray(password.data(), static_cast<qsizetype>(password.size()));
    for (int i = 0; i < iterations; ++i)
        state = QCryptographicHash::hash(state + salt, QCryptographicHash::Sha256);
    return state;
}

QByteArray Pbkdf2(const QByteArray& salt, const std::string& password, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256,
        QByteArray(password.data(), static_cast<qsizetype>(password.size())), salt, iterations,
        kKeyBytes);
}

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsHex(std::string_view text) {
    return !text.empty() && text.size() % 2 == 0 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

QByteArray FromHex(std::string_view text) {
    return QByteArray::fromHex(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

struct ParsedDigest {
    bool bPbkdf2 = false;
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

bool Parse(const std::string& text, ParsedDigest* pParsed) {
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() != 4 || (parts[0] != kScheme && parts[0] != kOldScheme) || !IsHex(parts[1]) ||
        !IsHex(parts[3]))
        return false;
    const bool bPbkdf2 = parts[0] == kScheme;
    int iterations = 0;
    const auto [end, error] =
        std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), iterations);
    // A bound on the work a file can ask for: a patch must not make its check last for ever.
    const int nLimit = 10 * (bPbkdf2 ? kIterations : kOldIterations);
    if (error != std::errc() || end != parts[2].data() + parts[2].size() || iterations <= 0 ||
        iterations > nLimit)
        return false;
    if (pParsed != nullptr)
        *pParsed = ParsedDigest{bPbkdf2, iterations, FromHex(parts[1]), FromHex(parts[3])};
    return true;
}

}  // namespace

std::string DigestPassword(const std::string& password) {
    // The system's random source, in one read.
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / static_cast<int>(sizeof(quint32)));
    const QByteArray digest = Pbkdf2(salt, password, kIterations);
    return std::string(kScheme) + ":" + salt.toHex().toStdString() + ":" +
           std::to_string(kIterations) + ":" + digest.toHex().toStdString();
}

bool IsPasswordDigest(const std::string& text) {
    return Parse(text, nullptr);
}

bool PasswordMatches(const std::string& digest, const std::string& password) {
    if (digest.empty())
        return password.empty();
    ParsedDigest parsed;
    if (!Parse(digest, &parsed))
        return false;
    const QByteArray actual = parsed.bPbkdf2 ? Pbkdf2(parsed.salt, password, parsed.iterations)
                                             : OldDigest(parsed.salt, password, parsed.iterations);
    if (actual.size() != parsed.digest.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        difference |= static_cast<unsigned char>(actual[i] ^ parsed.digest[i]);
    return difference == 0;
}

}  // namespace ztr

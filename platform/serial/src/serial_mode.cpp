#include "platform/serial/serial_mode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace ztr::serial {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<unsigned> Number(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}

// The short form's rate: the classic two-digit abbreviations, else the rate itself.
std::optional<unsigned> ShortRate(const std::string& text) {
    const auto n = Number(text);
    if (!n) {
        return std::nullopt;
    }
    switch (*n) {
        case 11:
            return 110u;
        case 15:
            return 150u;
        case 30:
            return 300u;
        case 60:
            return 600u;
        case 12:
            return 1200u;
        case 24:
            return 2400u;
        case 48:
            return 4800u;
        case 96:
            return 9600u;
        case 19:
            return 19200u;
        default:
            break;
    }
    if (!SpeedOf(*n)) {
        return std::nullopt;
    }
    return n;
}

std::optional<Parity> ParityOf(const std::string& text) {
    if (text.size() != 1) {
        return std::nullopt;
    }
    switch (text[0]) {
        case 'n':
            return Parity::None;
        case 'e':
            return Parity::Even;
        case 'o':
            return Parity::Odd;
        case 'm':
            return Parity::Mark;
        case 's':
            return Parity::Space;
        default:
            return std::nullopt;
    }
}

std::optional<int> DataBitsOf(const std::string& text) {
    const auto n = Number(text);
    if (!n || *n < 5 || *n > 8) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

std::optional<int> StopBitsOf(const std::string& text) {
    if (text == "1") {
        return 1;
    }
    if (text == "1.5" || text == "2") {
        return 2;
    }
    return std::nullopt;
}

std::optional<bool> Switch(const std::string& text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

template <class T>
bool Take(std::optional<T> value, std::optional<T>& into) {
    if (!value) {
        return false;
    }
    into = value;
    return true;
}

std::optional<SerialMode> ParseShort(const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(Trim(field));
    }
    if (!text.empty() && text.back() == ',') {
        fields.emplace_back();
    }
    if (fields.empty() || fields.size() > 5) {
        return std::nullopt;
    }
    SerialMode mode;
    if (!Take(ShortRate(fields[0]), mode.baud)) {
        return std::nullopt;
    }
    if (fields.size() > 1 && !fields[1].empty() && !Take(ParityOf(fields[1]), mode.parity)) {
        return std::nullopt;
    }
    if (fields.size() > 2 && !fields[2].empty() && !Take(DataBitsOf(fields[2]), mode.dataBits)) {
        return std::nullopt;
    }
    if (fields.size() > 3 && !fields[3].empty() && !Take(StopBitsOf(fields[3]), mode.stopBits)) {
        return std::nullopt;
    }
    if (fields.size() > 4 && !fields[4].empty()) {
        if (fields[4] == "x") {
            mode.xonXoff = true;
            mode.rtsCts = false;
        } else if (fields[4] == "p") {
            mode.xonXoff = false;
            mode.rtsCts = true;
        } else {
            return std::nullopt;
        }
    }
    return mode;
}

std::optional<SerialMode> ParseKeywords(const std::string& text) {
    SerialMode mode;
    std::stringstream stream(text);
    std::string word;
    bool any = false;
    while (stream >> word) {
        const auto equals = word.find('=');
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        const std::string key = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        bool ok = false;
        if (key == "baud") {
            const auto n = Number(value);
            ok = n && SpeedOf(*n) && (mode.baud = *n, true);
        } else if (key == "parity") {
            ok = Take(ParityOf(value), mode.parity);
        } else if (key == "data") {
            ok = Take(DataBitsOf(value), mode.dataBits);
        } else if (key == "stop") {
            ok = Take(StopBitsOf(value), mode.stopBits);
        } else if (key == "xon") {
            ok = Take(Switch(value), mode.xonXoff);
        } else if (key == "octs") {
            ok = Take(Switch(value), mode.rtsCts);
        } else if (key == "dtr") {
            ok = Take(Switch(value), mode.dtr);
        } else if (key == "rts") {
            ok = Take(Switch(value), mode.rts);
        } else if (key == "to" || key == "odsr" || key == "idsr") {
            // Time-outs and DSR handshake have no tty counterpart; accepted as the form allows.
            ok = Switch(value).has_value();
        }
        if (!ok) {
            return std::nullopt;
        }
        any = true;
    }
    if (!any) {
        return std::nullopt;
    }
    return mode;
}

}  // namespace

std::optional<SerialMode> ParseSerialMode(const std::string& text) {
    std::string mode = Lower(Trim(text));
    // The short form may name its port first ("COM1: 9600,n,8,1"); the port is the block's.
    if (mode.rfind("com", 0) == 0) {
        const auto colon = mode.find(':');
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        mode = Trim(mode.substr(colon + 1));
    }
    if (mode.empty()) {
        return std::nullopt;
    }
    if (mode.find('=') != std::string::npos) {
        return ParseKeywords(mode);
    }
    return ParseShort(mode);
}

std::optional<speed_t> SpeedOf(unsigned baud) {
    switch (baud) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 200:
            return B200;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 500000:
            return B500000;
        case 576000:
            return B576000;
        case 921600:
            return B921600;
        case 1000000:
            return B1000000;
        case 1152000:
            return B1152000;
        case 1500000:
            return B1500000;
        case 2000000:
            return B2000000;
        default:
            return std::nullopt;
    }
}

bool ApplySerialMode(const SerialMode& mode, termios& tio) {
    cfmakeraw(&tio);
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (mode.baud) {
        const auto speed = SpeedOf(*mode.baud);
        if (!speed || cfsetispeed(&tio, *speed) != 0 || cfsetospeed(&tio, *speed) != 0) {
            return false;
        }
    }
    if (mode.parity) {
        tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
        switch (*mode.parity) {
            case Parity::None:
                break;
            case Parity::Even:
                tio.c_cflag |= PARENB;
                break;
            case Parity::Odd:
                tio.c_cflag |= PARENB | PARODD;
                break;
            case Parity::Mark:
                tio.c_cflag |= PARENB | PARODD | CMSPAR;
                break;
            case Parity::Space:
                tio.c_cflag |= PARENB | CMSPAR;
                break;
        }
    }
    if (mode.dataBits) {
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
        static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
        tio.c_cflag |= kSizes[*mode.dataBits - 5];
    }
    if (mode.stopBits) {
        if (*mode.stopBits == 2) {
            tio.c_cflag |= CSTOPB;
        } else {
            tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
        }
    }
    if (mode.xonXoff) {
        if (*mode.xonXoff) {
            tio.c_iflag |= IXON | IXOFF;
        } else {
            tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        }
    }
    if (mode.rtsCts) {
        if (*mode.rtsCts) {
            tio.c_cflag |= CRTSCTS;
        } else {
            tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        }
    }
    return true;
}

}  // namespace ztr::serial

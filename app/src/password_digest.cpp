#include "zontara/app/password_digest.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>

#include <charconv>
#include <random>
#include <string_view>
#include <vector>

namespace ztr {

namespace {

constexpr std::string_view kScheme = "sha256";
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;

QByteArray Digest(const QByteArray& salt, const std::string& password, int iterations) {
    QByteArray state = salt + QByteArray(password.data(), static_cast<qsizetype>(password.size()));
    for (int i = 0; i < iterations; ++i)
        state = QCryptographicHash::hash(state + salt, QCryptographicHash::Sha256);
    return state;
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

}  // namespace

std::string DigestPassword(const std::string& password) {
    std::random_device random;
    QByteArray salt(kSaltBytes, '\0');
    for (char& byte : salt)
        byte = static_cast<char>(random() & 0xFF);
    const QByteArray digest = Digest(salt, password, kIterations);
    return std::string(kScheme) + ":" + salt.toHex().toStdString() + ":" +
           std::to_string(kIterations) + ":" + digest.toHex().toStdString();
}

bool IsPasswordDigest(const std::string& text) {
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() != 4 || parts[0] != kScheme || !IsHex(parts[1]) || !IsHex(parts[3]))
        return false;
    int iterations = 0;
    const auto [end, error] =
        std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), iterations);
    return error == std::errc() && end == parts[2].data() + parts[2].size() && iterations > 0 &&
           iterations <= 10 * kIterations;
}

bool PasswordMatches(const std::string& digest, const std::string& password) {
    if (digest.empty())
        return password.empty();
    if (!IsPasswordDigest(digest))
        return false;
    const std::vector<std::string_view> parts = Split(digest);
    int iterations = 0;
    std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), iterations);
    const QByteArray salt =
        QByteArray::fromHex(QByteArray(parts[1].data(), static_cast<qsizetype>(parts[1].size())));
    const QByteArray expected =
        QByteArray::fromHex(QByteArray(parts[3].data(), static_cast<qsizetype>(parts[3].size())));
    const QByteArray actual = Digest(salt, password, iterations);
    if (actual.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        difference |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace ztr

// The texts of the about box's "FreeFrame Version" and "Plugin Information" dialogs.
#include "freeframe_host_block.h"
#include "freeframe_texts.h"

using ztr::freeframe::Format;

std::string CFreeFrameHost::VersionText() const {
    if (!m_hasInfo) {
        return "\r\nNo version information is provided.";
    }
    const auto major = static_cast<int>(m_info.apiMajorVersion);
    const auto minor = static_cast<int>(m_info.apiMinorVersion);
    return Format("API major version number: %d \r\n", major) +
           Format("API minor version number: %.3d \r\n", minor) +
           Format("API version number: %.3f \r\n", major + minor * 0.001);
}

std::string CFreeFrameHost::PluginInformationText() const {
    if (!m_hasInfo && !m_hasExtendedInfo) {
        return "\r\nNo plugin information is provided.";
    }
    std::string text;
    if (m_hasInfo) {
        std::size_t length = 0;
        while (length < sizeof m_info.pluginName && m_info.pluginName[length] != '\0') {
            ++length;
        }
        text += "Plugin name: " + std::string(m_info.pluginName, length);
        text += m_effect ? "\r\nPlugin type: effect" : "\r\nPlugin type: source";
    }
    text += "\r\nPlugin supported input formats: ";
    text += m_rgb16 ? "RGB16 " : "";
    text += m_rgb24 ? "RGB24 " : "";
    text += m_rgb32 ? "RGB32 " : "";
    if (m_frameCopy) {
        text += "\r\nThe plugin supports processing in frame-copy mode";
    }
    text += m_minKnown ? Format("\r\nMinimum number of inputs the plugin requires: %d", m_minInputs)
                       : "\r\nMinimum number of inputs the plugin requires: not available";
    text += m_maxKnown
                ? Format("\r\nMaximum number of inputs the plugin can process: %d", m_maxInputs)
                : "\r\nMaximum number of inputs the plugin can process: not available";
    switch (m_optimisation) {
        case 1:
            text += "\r\nThe plugin is optimizied for in-place processing.";
            break;
        case 2:
            text += "\r\nThe plugin is optimizied for frame-copy processing.";
            break;
        case 3:
            text += "\r\nThe plugin is optimizied for both in-place and frame-copy processing.";
            break;
        default:
            text += "\r\nThe plugin is not optimizied for a specific kind of processing.";
            break;
    }
    if (m_hasExtendedInfo) {
        const auto major = static_cast<int>(m_extended.pluginMajorVersion);
        const auto minor = static_cast<int>(m_extended.pluginMinorVersion);
        text += "\r\n";
        text += Format("Plugin major version number: %d \r\n", major);
        text += Format("Plugin minor version number: %.3d \r\n", minor);
        text += Format("Plugin version number: %.3f \r\n", major + minor * 0.001);
    }
    text += m_about.empty() ? "No about information provided" : m_about;
    text += m_description.empty() ? "\r\nNo description provided" : "\r\n" + m_description;
    return text;
}

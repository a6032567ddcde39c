// The effect's own editor, shown in a window of the block's custom dialog: the effect draws into
// it through the window's X11 id, so it opens only in a session on X11.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/types.h"

namespace ztr::vst {

class Effect;

class EditorWindow {
public:
    // Opens the effect's editor (effEditGetRect, effEditOpen) in a new window sized to it; null
    // with the reason in *why when the session cannot embed it. `onShow` runs each time the window
    // is shown again (the host's tabs switched back to it), so the host rereads the parameters.
    static std::unique_ptr<EditorWindow> Open(Effect& effect, std::function<void()> onShow,
                                              std::string* why);
    // Closes the editor (effEditClose) and destroys the window.
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    HWND Handle() const;

private:
    EditorWindow(Effect& effect, QWidget* window) : m_effect(effect), m_window(window) {}

    Effect& m_effect;
    // The host may take the window into its own dialog and destroy it with that.
    QPointer<QWidget> m_window;
};

}  // namespace ztr::vst

// What the main frame needs from the application object: how the program was started, the
// documents, and the remote-control system object's result slot and completion event. The
// application implements it; the frame holds it for its life.
#pragma once

#include "platform/types.h"

class CRecentFileList;
class CZontaraView;
class ICommandHandler;
class QWidget;

// The frame's modeless tool windows, created on demand.
enum class EToolWindow { BlockInfo, PatchNavigator, PatchBlocks };

class IMainFrameHost {
public:
    // Started by COM activation (the Embedding switch); such a start is also hidden.
    virtual bool IsEmbedding() const = 0;
    // Started with Hidden or Embedding.
    virtual bool IsHidden() const = 0;
    // The tray setting of the options.
    virtual bool IsTrayIconVisible() const = 0;

    // From now on patch views ignore activation changes.
    virtual void SetClosing() = 0;
    // Writes the list of open documents.
    virtual void SaveOpenDocuments() = 0;
    // Opens the patch file, or finds it already open; false when no document came back.
    virtual bool OpenDocumentFile(const char* pszPath) = 0;
    // Closes the document of the active patch window through its own close; nothing without one.
    virtual void CloseActiveDocument() = 0;
    // Stores the outcome in the remote system object's result slot, then signals its completion
    // event.
    virtual void CompleteRemoteRequest(HRESULT hr) = 0;

    // Makes a tool window with pParent as its parent; NULL when it cannot be made.
    virtual QWidget* CreateToolWindow(EToolWindow window, QWidget* pParent) = 0;
    // A tool window that is pinned comes back at start-up as it was at the last close.
    virtual bool IsToolWindowPinned(EToolWindow window) const = 0;
    // The application can make the tool window: its command is offered.
    virtual bool IsToolWindowAvailable(EToolWindow window) const { return false; }
    // A tool window was opened from a command or at start-up: the navigator is handed the active
    // patch window's patch, the Patch Blocks list is filled from it.
    virtual void OnToolWindowOpened(EToolWindow window, QWidget* pWindow) = 0;
    // A tool window is about to be destroyed by its command: the navigator saves its own state.
    virtual void OnToolWindowClosing(EToolWindow window, QWidget* pWindow) = 0;

    // The patch window whose commands come first in the chain; NULL when none is active.
    virtual CZontaraView* GetActiveView() const = 0;
    // The last link of the chain: the application's commands; NULL when it has none.
    virtual ICommandHandler* GetApplicationCommands() { return nullptr; }
    // The recent-file list the File menu shows; NULL for none.
    virtual CRecentFileList* GetRecentFileList() { return nullptr; }
    // Execution-time profiling is switched on (the status bar's indicator).
    virtual bool IsProfilingEnabled() const { return false; }

protected:
    ~IMainFrameHost() = default;
};

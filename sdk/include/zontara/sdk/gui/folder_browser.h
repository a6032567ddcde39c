// Lets the user choose a folder with the desktop's folder dialog. The options' macro folders and
// the blocks that search folders use it. GUI thread only; one browser is open at a time.
#pragma once

#include <string>

class QWidget;

// Shows the dialog owned by pOwner with the title. pszRoot (or NULL) is where browsing starts when
// no initial folder is given; pszInitial (or NULL) is selected when the dialog opens. bNewStyle
// lets the dialog use the desktop's own, resizable dialog. Cancelled: strResult is emptied and the
// answer is false. Chosen: strResult is the folder and the answer true.
bool BrowseForFolder(std::string& strResult, const char* pszTitle, QWidget* pOwner,
                     const char* pszRoot, const char* pszInitial, bool bNewStyle);

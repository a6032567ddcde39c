// A datatype of the catalog: one registered datatype class (or the pseudo-datatype "Any", class id
// NULL, which stands for a pin that takes any datatype). It makes and counts the datatype objects
// of its class, answers which parameter casts its objects convert to, and holds its link colour
// and its common tasks.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "zontara/core/com_type_info.h"
#include "zontara/param.h"

class CCommonTask;
class CDatatypeObject;

class CDatatypeType : public CCOMTypeInfo {
    DECLARE_DYNAMIC(CDatatypeType)

public:
    CDatatypeType(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree);
    // Deletes the common tasks.
    ~CDatatypeType() override;
    CDatatypeType(const CDatatypeType&) = delete;
    CDatatypeType& operator=(const CDatatypeType&) = delete;

    // A new object of this class with its component made, counted as in use by the catalog; NULL
    // when the component cannot be made. Any thread.
    CDatatypeObject* CreateDatatypeObject();
    // Releases the object's component, deletes it and uncounts it. TRUE. Any thread.
    BOOL ReleaseDatatypeObject(CDatatypeObject* pObject);

    // Whether objects of this class convert to the cast, asked once of a real object and then
    // remembered. ZTRP_NO_CAST is always TRUE. Any thread.
    BOOL CanConvertTo(ZTR_PARAM_CAST eCast);

    COLORREF GetLinkColor() const { return m_linkColor; }
    // A colour of the user's own (the custom-colour flag is set).
    void SetLinkColor(COLORREF color) {
        m_linkColor = color;
        m_bCustomColor = TRUE;
    }
    BOOL HasCustomColor() const { return m_bCustomColor; }
    // The colour the class registered (CLSID\{clsid}\linkColorRef); black for "Any" and when the
    // registration has none.
    COLORREF GetDefaultLinkColor() const;
    // Back to the registered colour.
    void ResetLinkColor();
    // Sets the colour and the flag as the enumeration found them.
    void InitLinkColor(COLORREF color, BOOL bCustom) {
        m_linkColor = color;
        m_bCustomColor = bCustom;
    }

    // The common tasks in the order shown; owned.
    const std::vector<CCommonTask*>& GetCommonTasks() const { return m_commonTasks; }
    // Set while the list is the user's and must be saved.
    BOOL AreTasksModified() const { return m_bTasksModified; }
    void SetTasksModified(BOOL bModified) { m_bTasksModified = bModified; }
    // Appends the task (taking it) and sets the modified flag to bModified; the task's owner
    // becomes this datatype.
    void AddCommonTask(CCommonTask* pTask, BOOL bModified);
    // Deletes the task at the index and closes the gap; sets the flag. An index outside the list
    // changes nothing.
    void RemoveCommonTask(int nIndex);
    // Exchanges two tasks; sets the flag. Indexes outside the list change nothing.
    void SwapCommonTasks(int i, int j);
    // Deletes every task, clears the flag and appends the registered tasks again.
    void ResetCommonTasks();
    // Deletes every task (the flag stays).
    void RemoveAllCommonTasks();

    // Identity, texts, catalog, colour, custom-colour flag, tasks-modified flag and copies of the
    // common tasks (owned by this datatype); not the conversion answers. For the options sheet,
    // which edits copies.
    void CopyFrom(const CDatatypeType& other);

private:
    std::mutex m_castLock;  // guards m_conversions
    std::map<ZTR_PARAM_CAST, BOOL> m_conversions;
    COLORREF m_linkColor = 0;
    BOOL m_bCustomColor = FALSE;
    std::vector<CCommonTask*> m_commonTasks;
    BOOL m_bTasksModified = FALSE;
};

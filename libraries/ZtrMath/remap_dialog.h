// The Remap editor: the modeless dialog "Remap Block" around the drawing area. It switches between
// pin editing and free drawing, shows the axis ranges and the pointer's position, applies the
// drawing (rebuilds the samples the Remap block evaluates), and saves and loads drawings as remap
// files; its file list holds the remap files of the current folder, so that choosing one loads and
// applies it at once. OK and Cancel minimise the dialog rather than close it: the block needs it
// while it runs. GUI thread only.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/qt/message_event.h"
#include "remap_area.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CRemapDlg : public QDialog {
public:
    explicit CRemapDlg(QWidget* parent = nullptr);
    ~CRemapDlg() override;

    void OnApply();
    void OnOK();
    void OnCancel();
    void OnFreeDrawing();
    void OnClearAll();
    void OnSave();
    void OnLoad();
    void OnSelchangeFiles();
    void OnBrowse();
    void FillFileList();

    // Saves the drawing to the path; false when the file cannot be written.
    bool SaveTo(const QString& path);
    // Reads a remap file into the drawing; false (nothing changed) when it cannot be opened.
    bool ReadFrom(const QString& path);

    CRemapInnerDlg* Area() const { return m_area; }
    QComboBox* FileList() const { return m_files; }
    QCheckBox* FreeDrawingCheck() const { return m_freeDrawing; }
    QPushButton* ClearAllButton() const { return m_clearAll; }
    // The texts of the ranges (x minimum, x maximum, y minimum, y maximum) and of the position.
    QString RangeText(int index) const;
    QString PositionText(int index) const;

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // The file and folder choices, asked modally (the tests answer them).
    virtual QString AskSavePath();
    virtual QString AskOpenPath();
    virtual QString AskFolder();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRanges();
    void ShowPosition(double x, double y);
    void SetMode(bool freeDrawing);

    QPushButton* m_clearAll;
    QComboBox* m_files;
    QCheckBox* m_freeDrawing;
    QPushButton* m_apply;
    CRemapInnerDlg* m_area;
    QLabel* m_ranges[4];
    QLabel* m_position[2];
    ztr::WindowRegistration m_registration{this};
};

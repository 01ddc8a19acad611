/*
 * Opens, prepares and finishes workbooks for the program's workbook features, turning file-system
 * conditions into the error numbers of WorkbookStatus. An output workbook is loaded from a
 * template or from an existing output file after CheckOutputTarget has passed, and it is given the
 * output path. FinishForUser saves the workbook and hands it to the desktop; FinishAfterReading
 * ends a read without saving.
 */
#include "core/workbook/workbook_operations.h"

#include "core/storage/desktop_handover.h"

#include <QDir>
#include <QFileInfo>

WorkbookStatus CheckOutputTarget(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    if (!folder.exists())
        return WorkbookStatus::failure(WorkbookError::PathNotFound, QStringLiteral("output folder missing"));
    const QString name = info.fileName();
    // Lock files that spreadsheet programs leave beside a file they hold open mean the file is in
    // use: for report.xlsx these are ~$report.xlsx and .~lock.report.xlsx#.
    for (const QString& lock : {QStringLiteral("~$") + name, QStringLiteral(".~lock.") + name + u'#'}) {
        if (QFileInfo::exists(folder.filePath(lock)))
            return WorkbookStatus::failure(WorkbookError::InUse, QStringLiteral("open in a spreadsheet program"));
    }
    // A target that does not exist yet passes here; one that exists must be a writable regular
    // file.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return WorkbookStatus::failure(WorkbookError::AccessDenied, QStringLiteral("target is read-only or not a file"));
    // The workbook is written beside its target first: the folder must take new files.
    if (!QFileInfo(folder.path()).isWritable())
        return WorkbookStatus::failure(WorkbookError::AccessDenied, QStringLiteral("output folder is read-only"));
    return WorkbookStatus::success();
}

WorkbookStatus OpenOutputFromTemplate(const QString& templatePath, const QString& outputPath,
                                      std::unique_ptr<Workbook>& workbook)
{
    // The pointer is cleared first so that after any failure the caller holds no workbook.
    workbook.reset();
    const QFileInfo templateInfo(templatePath);
    if (!templateInfo.dir().exists())
        return WorkbookStatus::failure(WorkbookError::PathNotFound, QStringLiteral("template folder missing"));
    if (!templateInfo.exists())
        return WorkbookStatus::failure(WorkbookError::FileNotFound, QStringLiteral("template missing"));
    if (WorkbookStatus target = CheckOutputTarget(outputPath); !target)
        return target;
    WorkbookStatus status;
    workbook = Workbook::load(templatePath, status);
    if (!status)
        return status;
    if (workbook->format() != Workbook::Format::Xlsx) {
        workbook.reset();
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("template is not .xlsx"));
    }
    // The template is loaded but the path is switched to the output, so save writes there and the
    // template stays as it was.
    workbook->setPath(outputPath);
    return status;
}

WorkbookStatus OpenReusableOutput(const QString& templatePath, const QString& outputPath,
                                  std::unique_ptr<Workbook>& workbook)
{
    // Only a missing output falls back to the template; an existing output is reopened itself, so
    // its contents carry on.
    if (!QFileInfo::exists(outputPath))
        return OpenOutputFromTemplate(templatePath, outputPath, workbook);
    workbook.reset();
    if (WorkbookStatus target = CheckOutputTarget(outputPath); !target)
        return target;
    WorkbookStatus status;
    workbook = Workbook::load(outputPath, status);
    // On a failed load the status is returned as load gave it.
    if (status && workbook->format() != Workbook::Format::Xlsx) {
        workbook.reset();
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("output is not .xlsx"));
    }
    return status;
}

WorkbookStatus OpenForReading(const QString& path, std::unique_ptr<Workbook>& workbook)
{
    WorkbookStatus status;
    workbook = Workbook::load(path, status);
    // ScreenUpdating only records the request; FinishAfterReading sets it back.
    if (workbook)
        workbook->ScreenUpdating = false;
    return status;
}

WorkbookStatus OpenForEditing(const QString& path, DesktopHandover& desktop)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        return WorkbookStatus::failure(WorkbookError::PathNotFound, QStringLiteral("folder missing"));
    if (!info.exists())
        return WorkbookStatus::failure(WorkbookError::FileNotFound, QStringLiteral("workbook missing"));
    // The workbook is only handed to the desktop by its absolute path; DesktopRefused when no
    // program takes it.
    if (!desktop.open(info.absoluteFilePath()))
        return WorkbookStatus::failure(WorkbookError::DesktopRefused, QStringLiteral("no program took the workbook"));
    return WorkbookStatus::success();
}

WorkbookStatus FinishForUser(std::unique_ptr<Workbook>& workbook, DesktopHandover& desktop)
{
    if (!workbook)
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("no workbook"));
    workbook->ScreenUpdating = true;
    workbook->EnableEvents = true;
    workbook->Visible = true;
    // The path is taken before the workbook is released, which happens whether or not the save
    // succeeded.
    const QString path = workbook->path();
    WorkbookStatus status = workbook->save();
    workbook.reset();
    if (!status)
        return status;
    if (!desktop.open(QFileInfo(path).absoluteFilePath()))
        return WorkbookStatus::failure(WorkbookError::DesktopRefused, QStringLiteral("no program took the workbook"));
    return status;
}

void FinishAfterReading(std::unique_ptr<Workbook>& workbook)
{
    // The switches are set back before the release; a null pointer is simply left null.
    if (workbook) {
        workbook->ScreenUpdating = true;
        workbook->Visible = false;
    }
    workbook.reset();
}

#include "ui/excel_output/common_documents_screen.h"

#include "core/excel_output/common_documents_workbook.h"
#include "core/excel_output/workbook_output_notice.h"
#include "core/storage/app_state.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/screen_host.h"

QWidget* OpenCommonDocumentsFromMenu(ScreenHost& host)
{
    CommonDocumentsResult result;
    {
        BusyCursor busy;
        result = OpenCommonDocumentsWorkbook(host.state().setup, &host.desktop());
    }
    // The list the user keeps is only opened: it is worth a message only when no program took it.
    ReportWorkbookOutput(host.dialogs(), result.status, result.path, result.created);
    return nullptr;
}

/*
 * Computes the ledger list's page and item moves as pure functions of a PageState and a count. The
 * whole ledger and filter hits share nextPage and previousPage. Only NextPage passes the opening
 * case, in which page 1 is shown while PageNumber is 0. PreviousPage clears InitialPageFlag, so a
 * "前 項" also ends that case.
 */
#include "core/ledger/ledger_paging.h"

#include "core/storage/field_text.h"

namespace {

// Items sit on the odd list rows 1 to 23, twelve per page, and this is the last of them.
constexpr int LastItemRow = 23;

PageState nextPage(PageState page, int count, bool openingCase)
{
    const int shown = page.PageNumber;
    page.PageNumber = shown + 1;
    // This wraps only once the shown page reaches past the count. With 30 records page 3 (30 < 36)
    // goes to page 1. With 24 records page 2 (24 < 24 fails) goes on to an empty page 3 at cursor
    // 24.
    if (count < shown * ItemsPerPage) {
        page.PageNumber = 1;
        page.DisplayCursor = 0;
    } else if (openingCase && page.InitialPageFlag) {
        // From the opening state PageNumber was 0 and is now 1, so the cursor becomes 12, the
        // start of page 2.
        page.DisplayCursor = page.PageNumber * ItemsPerPage;
        page.PageNumber = 2;
        page.InitialPageFlag = false;
    } else {
        page.DisplayCursor = (page.PageNumber - 1) * ItemsPerPage;
    }
    return page;
}

PageState previousPage(PageState page, int count)
{
    const double pages = double(count) / ItemsPerPage;
    page.PageNumber -= 1;
    // Wrapping goes to count / 12 + 1. Both 30 and 24 records give page 3 at cursor 24, the latter
    // being the empty page NextPage reaches.
    if (pages > 1 && page.PageNumber < 1) {
        page.PageNumber = count / ItemsPerPage + 1;
        page.DisplayCursor = (page.PageNumber - 1) * ItemsPerPage;
    } else if (page.PageNumber < 1) {
        page.PageNumber = 1;
        page.DisplayCursor = 0;
    } else if (count - (page.PageNumber - 1) * ItemsPerPage > 0) {
        page.DisplayCursor = (page.PageNumber - 1) * ItemsPerPage;
    }
    return page;
}

} // namespace

PageState OpeningPage()
{
    return PageState{0, 0, true};
}

PageState FirstPage()
{
    return PageState{1, 0, false};
}

PageState NextPage(const PageState& page, int recordCount)
{
    return nextPage(page, recordCount, true);
}

PageState PreviousPage(const PageState& page, int recordCount)
{
    PageState previous = previousPage(page, recordCount);
    previous.InitialPageFlag = false;
    return previous;
}

PageState NextHitPage(const PageState& page, int hitCount)
{
    return nextPage(page, hitCount, false);
}

PageState PreviousHitPage(const PageState& page, int hitCount)
{
    return previousPage(page, hitCount);
}

QString PageLabelText(int pageNumber)
{
    return QStringLiteral(" P ") + QString::number(pageNumber);
}

int ItemRowOfListRow(int row)
{
    return row > 0 && row % 2 == 0 ? row - 1 : row;
}

NextItemStep NextItemOfPage(int row, const std::function<QString(int row)>& recordNoText, int recordCount)
{
    NextItemStep step;
    if (row < LastItemRow) {
        step.currentRow = row + 2;
        // A record number of 0 or one past the count stops on row 23, so the next press takes the
        // row-1 branch below.
        const int recordNo = int(ReadNumber(recordNoText(step.currentRow)));
        if (recordNo == 0 || recordNo > recordCount) {
            step.currentRow = LastItemRow;
            return step;
        }
        step.recordNo = recordNo;
        return step;
    }
    step.currentRow = 1;
    step.recordNo = int(ReadNumber(recordNoText(1)));
    return step;
}

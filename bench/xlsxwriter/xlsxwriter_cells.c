/* libxlsxwriter's side of bench/xlsxwriter_compare.sh: writes the cells of a tab-separated list
 * (row, column, n|s, value; the list `tev-bench-compare cells` makes of our ledger workbook) as a
 * workbook of one sheet in libxlsxwriter's constant_memory mode. The list is read into memory
 * before the clock starts; prints the seconds of the writing and the count of cells. With --stream
 * each cell is written as its line is read, nothing held: the run whose peak memory is
 * libxlsxwriter's own.
 *
 *   xlsxwriter_cells [--stream] CELLS WORKBOOK
 */
#include <xlsxwriter.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct cell {
    int row;
    int column;
    int number; /* 1: value is a number, 0: text */
    double value;
    char *text;
};

/* The list's escapes (\t \n \r \\) back to their characters, in place. */
static void unescape(char *text)
{
    char *out = text;
    for (char *in = text; *in; ++in) {
        if (*in != '\\' || !in[1]) {
            *out++ = *in;
            continue;
        }
        ++in;
        *out++ = *in == 't' ? '\t' : *in == 'n' ? '\n' : *in == 'r' ? '\r' : *in;
    }
    *out = 0;
}

static double seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    const int stream = argc == 4 && strcmp(argv[1], "--stream") == 0;
    if (argc != 3 + stream) {
        fputs("usage: xlsxwriter_cells [--stream] CELLS WORKBOOK\n", stderr);
        return 2;
    }
    argv += stream;
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
    lxw_workbook *book = stream ? workbook_new_opt(argv[2], &options) : NULL;
    lxw_worksheet *sheet = stream ? workbook_add_worksheet(book, NULL) : NULL;
    FILE *list = fopen(argv[1], "rb");
    if (!list) {
        perror(argv[1]);
        return 1;
    }
    size_t count = 0, capacity = 1 << 16;
    struct cell *cells = malloc(capacity * sizeof *cells);
    char *line = NULL;
    size_t length = 0;
    ssize_t n;
    while ((n = getline(&line, &length, list)) > 0) {
        if (line[n - 1] == '\n')
            line[n - 1] = 0;
        char *column = strchr(line, '\t');
        char *kind = column ? strchr(column + 1, '\t') : NULL;
        char *value = kind ? strchr(kind + 1, '\t') : NULL;
        if (!value)
            continue;
        if (stream) {
            const int row = atoi(line) - 1, col = atoi(column + 1) - 1;
            if (kind[1] == 'n') {
                worksheet_write_number(sheet, (lxw_row_t)row, (lxw_col_t)col, strtod(value + 1, NULL), NULL);
            } else {
                unescape(value + 1);
                worksheet_write_string(sheet, (lxw_row_t)row, (lxw_col_t)col, value + 1, NULL);
            }
            ++count;
            continue;
        }
        if (count == capacity)
            cells = realloc(cells, (capacity *= 2) * sizeof *cells);
        struct cell *c = &cells[count++];
        c->row = atoi(line);
        c->column = atoi(column + 1);
        c->number = kind[1] == 'n';
        c->text = NULL;
        if (c->number) {
            c->value = strtod(value + 1, NULL);
        } else {
            c->text = strdup(value + 1);
            unescape(c->text);
        }
    }
    fclose(list);
    free(line);

    const double start = seconds();
    if (!stream) {
        book = workbook_new_opt(argv[2], &options);
        sheet = workbook_add_worksheet(book, NULL);
    }
    /* constant_memory takes the cells row by row, as the list has them. */
    for (size_t i = 0; !stream && i < count; ++i) {
        const struct cell *c = &cells[i];
        if (c->number)
            worksheet_write_number(sheet, (lxw_row_t)(c->row - 1), (lxw_col_t)(c->column - 1), c->value, NULL);
        else
            worksheet_write_string(sheet, (lxw_row_t)(c->row - 1), (lxw_col_t)(c->column - 1), c->text, NULL);
    }
    const lxw_error error = workbook_close(book);
    const double elapsed = seconds() - start;
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "xlsxwriter_cells: %s\n", lxw_strerror(error));
        return 1;
    }
    printf("%.3f %zu\n", elapsed, count);
    return 0;
}

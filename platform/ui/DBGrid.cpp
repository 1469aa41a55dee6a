#include "platform/ui/DBGrid.h"

#include "platform/Exception.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

#include <QAbstractTableModel>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// Makes the query's fields read one row for the length of a scope.
class ActiveRecord {
 public:
  ActiveRecord(TFDQuery& query, int recNo) : fQuery(query), fSaved(query.ActiveRecord()) {
    query.SetActiveRecord(recNo);
  }
  ~ActiveRecord() { fQuery.SetActiveRecord(fSaved); }
  ActiveRecord(const ActiveRecord&) = delete;
  ActiveRecord& operator=(const ActiveRecord&) = delete;

 private:
  TFDQuery& fQuery;
  int fSaved;
};

QFont ColumnFont(QFont font, const TFont& style) {
  font.setBold(style.Style & fsBold);
  font.setItalic(style.Style & fsItalic);
  font.setUnderline(style.Style & fsUnderline);
  font.setStrikeOut(style.Style & fsStrikeOut);
  return font;
}

// The first and last sections a header shows between two of its positions; none when the first
// position is past its sections.
std::pair<int, int> VisualRange(const QHeaderView& header, int from, int to) {
  const int first = header.visualIndexAt(from);
  const int last = header.visualIndexAt(to);
  if (first < 0) return {0, -1};
  return {first, last < 0 ? header.count() - 1 : last};
}

// The columns Tab (+1) and Shift+Tab (-1) move by; 0 for any other key.
int TabStep(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  if (event.key() == Qt::Key_Backtab) return -1;
  if (event.key() == Qt::Key_Tab) return event.modifiers() & Qt::ShiftModifier ? -1 : 1;
  return 0;
}

// Numbers are right-aligned, everything else left-aligned.
Qt::Alignment CellAlignment(const TColumn* column) {
  const TField* field = column->Field();
  const bool numeric = field && IsNumericFieldType(field->DataType());
  return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
}  // namespace

// The grid's rows are the query's rows; a cell is read from the query's result when asked. The
// model remembers only the shape it last reported, so Qt is told of a reset exactly when the
// result, its row count or its columns change.
class TDBGridModel : public QAbstractTableModel {
 public:
  explicit TDBGridModel(TDBGrid& grid) : QAbstractTableModel(&grid), fGrid(grid) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : fShape.rows;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : fGrid.ColumnCount();
  }
  Qt::ItemFlags flags(const QModelIndex&) const override {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= fGrid.ColumnCount()) return {};
    if (role == Qt::DisplayRole) return fGrid.Columns(section)->Title.Caption;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.column() >= fGrid.ColumnCount()) return {};
    const TColumn* column = fGrid.Columns(index.column());
    switch (role) {
      case Qt::DisplayRole:
        return CellText(index.row(), column);
      case Qt::TextAlignmentRole:
        return int(CellAlignment(column));
      case Qt::BackgroundRole:
        return ToQColor(column->Color);
      case Qt::ForegroundRole:
        return ToQColor(column->Font.Color);
      case Qt::FontRole:
        return ColumnFont(fGrid.font(), column->Font);
      default:
        return {};
    }
  }

  // True when the grid must be reset rather than repainted.
  bool ShapeChanged() const { return CurrentShape() != fShape; }
  void Reset() {
    beginResetModel();
    fShape = CurrentShape();
    endResetModel();
  }
  void RefreshCells() {
    if (fShape.rows > 0 && fGrid.ColumnCount() > 0) {
      emit dataChanged(index(0, 0), index(fShape.rows - 1, fGrid.ColumnCount() - 1));
    }
  }

 private:
  struct Shape {
    const void* result = nullptr;
    int rows = 0;
    int fields = 0;
    bool operator==(const Shape&) const = default;
  };

  Shape CurrentShape() const {
    const TFDQuery* query = fGrid.DataSet();
    if (!query || !query->Active()) return {};
    return {query->Result(), query->RecordCount(), query->FieldCount()};
  }

  QString CellText(int row, const TColumn* column) const {
    TFDQuery* query = fGrid.DataSet();
    const TField* field = column->Field();
    // The query may have changed while its controls were disabled: rows it no longer has are blank.
    if (!query || !field || row >= query->RecordCount()) return {};
    const ActiveRecord record(*query, row + 1);
    return field->DisplayText();
  }

  TDBGrid& fGrid;
  Shape fShape;
};

namespace {
// A cell's text laid out as Qt's item views lay it out: one line of the cell's width, aligned in
// it, elided on the right when it does not fit. Kept as glyph runs, which draw without shaping
// the text again.
struct TCellText {
  QList<QGlyphRun> runs;
  int height = 0;
  // The glyphs' ink reaches past the line's width (an italic overhang): drawn clipped to the cell.
  bool overhangs = false;
};

// The texts the grid drew last. Laying text out is most of what a cell costs, and cells repaint
// with the texts they had (the current row moving, scrolling, the window exposed again), so each
// text is laid out once for its font and width. The cache forgets everything when it fills, and
// when the grid's font changes.
class TCellTexts {
 public:
  const TCellText& Text(const QString& text, const QFont& gridFont, TFontStyles style, int width,
                        Qt::Alignment alignment) {
    if (gridFont != fGridFont) {
      fTexts.clear();
      fGridFont = gridFont;
    }
    const Key key{text, width, style, int(alignment & Qt::AlignHorizontal_Mask)};
    auto found = fTexts.constFind(key);
    if (found != fTexts.cend()) return *found;
    if (fTexts.size() >= kCapacity) fTexts.clear();
    return *fTexts.insert(key,
                          LaidOut(text, ColumnFont(gridFont, {clBlack, style}), width, alignment));
  }

 private:
  struct Key {
    QString text;
    int width;
    TFontStyles style;
    int alignment;
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.width, key.style, key.alignment);
    }
  };
  // Several screens of a wide grid; about a megabyte of glyphs at most.
  static constexpr qsizetype kCapacity = 1024;

  static TCellText LaidOut(const QString& text, const QFont& font, int width,
                           Qt::Alignment alignment) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::ManualWrap);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    QTextLine line = Line(layout, width);
    if (line.naturalTextWidth() > width) {
      layout.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
      line = Line(layout, width);
    }
    TCellText laidOut;
    laidOut.runs = line.glyphRuns();
    laidOut.height = int(line.height());
    for (const QGlyphRun& run : laidOut.runs) {
      const QRectF ink = run.boundingRect();
      laidOut.overhangs = laidOut.overhangs || ink.left() < 0 || ink.right() > width;
    }
    return laidOut;
  }

  static QTextLine Line(QTextLayout& layout, int width) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    layout.endLayout();
    return line;
  }

  QHash<Key, TCellText> fTexts;
  QFont fGridFont;
};

// Draws a cell as Qt's item delegate does (the background or the selection, the text, the focus
// frame), then hands it to the grid's draw event. Qt's own drawing lays a cell's text out three
// times on every paint (to measure, to elide, to draw); here a text is laid out once and drawn
// from its glyphs on later paints. A text of several lines is left to Qt.
class TDBGridDelegate : public QStyledItemDelegate {
 public:
  explicit TDBGridDelegate(TDBGrid& grid) : QStyledItemDelegate(&grid), fGrid(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (HasLineBreak(text)) {
      QStyledItemDelegate::paint(painter, option, index);
    } else {
      const TColumn* column = fGrid.Columns(index.column());
      const bool selected = option.state & QStyle::State_Selected;
      const QPalette::ColorGroup group = ColorGroup(option);
      painter->fillRect(option.rect, selected ? option.palette.brush(group, QPalette::Highlight)
                                              : QBrush(ToQColor(column->Color)));
      const QColor pen = selected ? option.palette.color(group, QPalette::HighlightedText)
                                  : ToQColor(column->Font.Color);
      DrawText(painter, option.rect, text, column, pen);
      if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option, index);
    }
    TGridDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= gdSelected;
    if (index == fGrid.currentIndex() && fGrid.hasFocus()) state |= gdFocused;
    fGrid.DrawColumnCell(painter, option.rect, index, state);
  }

 private:
  static bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(QChar::LineSeparator);
  }

  static QPalette::ColorGroup ColorGroup(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
  }

  void DrawText(QPainter* painter, const QRect& rect, const QString& text, const TColumn* column,
                const QColor& pen) const {
    if (text.isEmpty()) return;
    const int margin =
        fGrid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &fGrid) + 1;
    const QRect area = rect.adjusted(margin, 0, -margin, 0);
    const Qt::Alignment alignment = CellAlignment(column);
    const TCellText& laidOut =
        fTexts.Text(text, fGrid.font(), column->Font.Style, area.width(), alignment);
    const QRect line =
        QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(area.width(), laidOut.height), area);
    painter->save();
    painter->setPen(pen);
    if (laidOut.overhangs) painter->setClipRect(rect, Qt::IntersectClip);
    for (const QGlyphRun& run : laidOut.runs) painter->drawGlyphRun(line.topLeft(), run);
    painter->restore();
  }

  // The current cell's frame, through the style as Qt draws it: one cell a paint.
  void DrawFocus(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = fGrid.style();
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(cell);
    focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, &fGrid);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    focus.backgroundColor = cell.palette.color(
        ColorGroup(cell),
        (cell.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &fGrid);
  }

  TDBGrid& fGrid;
  mutable TCellTexts fTexts;
};
}  // namespace

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), TWinControl(this), fModel(new TDBGridModel(*this)) {
  setModel(fModel);
  setItemDelegate(new TDBGridDelegate(*this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setShowGrid(true);
  // The view keeps a pixel for the lines between cells; paintEvent draws them.
  setGridStyle(Qt::NoPen);
  verticalHeader()->hide();
  // Fixed row heights: the view never measures rows, whatever their number.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The widths the program gives are kept, however narrow (a check column of 20 pixels).
  horizontalHeader()->setMinimumSectionSize(1);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (OnTitleClick && section < ColumnCount()) {
      Dispatch([&] { OnTitleClick(Columns(section)); });
    }
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int width) {
            if (section < ColumnCount()) Columns(section)->fWidth = width;
          });
}

TDBGrid::~TDBGrid() {
  QObject::disconnect(fConnection);
}

void TDBGrid::SetDataSource(TDataSource* source) {
  QObject::disconnect(fConnection);
  fDataSource = source;
  if (source) {
    fConnection = connect(source, &TDataSource::DataChange, this, [this] { QueryChanged(); });
  }
  QueryChanged();
}

TFDQuery* TDBGrid::DataSet() const {
  return fDataSource ? fDataSource->DataSet() : nullptr;
}

TColumn* TDBGrid::AddColumn() {
  auto* column = new TColumn(this);
  column->Color = Color();
  column->Font.Color = FontColor();
  fColumns.push_back(column);
  ColumnsChanged();
  return column;
}

TColumn* TDBGrid::Columns(int index) const {
  if (index < 0 || index >= ColumnCount()) {
    throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(index));
  }
  return fColumns[size_t(index)];
}

int TDBGrid::IndexOfColumn(const TColumn* column) const {
  const auto found = std::find(fColumns.begin(), fColumns.end(), column);
  return found == fColumns.end() ? -1 : int(found - fColumns.begin());
}

void TDBGrid::ClearColumns() {
  std::vector<TColumn*> columns;
  columns.swap(fColumns);
  ColumnsChanged();
  for (TColumn* column : columns) delete column;
}

void TDBGrid::ColumnsChanged() {
  fModel->Reset();
  for (int i = 0; i < ColumnCount(); ++i) setColumnWidth(i, fColumns[size_t(i)]->Width());
  FollowCursor();
}

void TDBGrid::ColumnWidthChanged(const TColumn* column) {
  const int index = IndexOfColumn(column);
  if (index >= 0) setColumnWidth(index, column->Width());
}

void TDBGrid::SetSelectedIndex(int index) {
  if (index < 0 || index >= ColumnCount()) return;
  const QModelIndex current = currentIndex();
  if (current.isValid()) {
    setCurrentIndex(fModel->index(current.row(), index));
  } else if (index != fSelectedIndex) {
    EnterColumn(index);
  }
}

TField* TDBGrid::SelectedField() const {
  return fSelectedIndex < ColumnCount() ? Columns(fSelectedIndex)->Field() : nullptr;
}

void TDBGrid::SetSelectedField(const TField* field) {
  for (int i = 0; field && i < ColumnCount(); ++i) {
    if (Columns(i)->Field() == field) {
      SetSelectedIndex(i);
      return;
    }
  }
}

void TDBGrid::SetTitleColors(TColor background, TColor font) {
  horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; color: %2; "
                     "border: 1px solid gray; padding: 1px 2px; }")
          .arg(ToQColor(background).name(), ToQColor(font).name()));
}

void TDBGrid::QueryChanged() {
  if (fModel->ShapeChanged()) {
    fDrawFailed = false;
    fModel->Reset();
  } else {
    fModel->RefreshCells();
  }
  FollowCursor();
}

void TDBGrid::FollowCursor() {
  const TFDQuery* query = DataSet();
  if (!query || !query->Active() || query->IsEmpty() || ColumnCount() == 0) return;
  fSelectedIndex = std::min(fSelectedIndex, ColumnCount() - 1);
  const QModelIndex cell = fModel->index(query->RecNo() - 1, fSelectedIndex);
  if (cell == currentIndex()) return;
  const QScopedValueRollback<bool> following(fFollowing, true);
  setCurrentIndex(cell);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (fFollowing || !current.isValid()) return;
  const bool newColumn = current.column() != fSelectedIndex;
  // The column first: the record's move makes the view follow the cursor onto the selected
  // column, which must already be the new one (Tab across the last column moves both).
  fSelectedIndex = current.column();
  TFDQuery* query = DataSet();
  if (query && query->Active() && current.row() + 1 != query->RecNo()) {
    Dispatch([&] { query->SetRecNo(current.row() + 1); });
  }
  if (newColumn) EnterColumn(current.column());
}

void TDBGrid::EnterColumn(int index) {
  fSelectedIndex = index;
  if (OnColEnter) Dispatch([this] { OnColEnter(this); });
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  if (KeyPressHandled(event)) return;
  // Without a current cell (no rows) the view would not move: the column moves all the same,
  // round past either end as it does over rows.
  const int step = tabKeyNavigation() && !currentIndex().isValid() ? TabStep(*event) : 0;
  if (step != 0 && ColumnCount() > 0) {
    event->accept();
    EnterColumn((fSelectedIndex + step + ColumnCount()) % ColumnCount());
    return;
  }
  QTableView::keyPressEvent(event);
}

void TDBGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  DrawGridLines(event->region());
}

// The lines QTableView draws, in the same places and colour, filled as rectangles: stroked with
// its pen they cost as much as all the cells' backgrounds and text.
void TDBGrid::DrawGridLines(const QRegion& region) {
  const QHeaderView* rows = verticalHeader();
  const QHeaderView* columns = horizontalHeader();
  if (rows->count() == 0 || columns->count() == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor color =
      QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  // The lines stop where the last row and the last column end.
  const int right = columns->length() - columns->offset() - 1;
  const int bottom = rows->length() - rows->offset() - 1;
  QPainter painter(viewport());
  for (QRect area : region) {
    area.setRight(std::min(area.right(), right));
    area.setBottom(std::min(area.bottom(), bottom));
    if (!area.isValid()) continue;
    const auto [firstRow, lastRow] = VisualRange(*rows, area.top(), area.bottom());
    for (int visual = firstRow; visual <= lastRow; ++visual) {
      const int row = rows->logicalIndex(visual);
      if (rows->isSectionHidden(row)) continue;
      painter.fillRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1,
                       color);
    }
    const auto [firstColumn, lastColumn] = VisualRange(*columns, area.left(), area.right());
    for (int visual = firstColumn; visual <= lastColumn; ++visual) {
      const int column = columns->logicalIndex(visual);
      if (columns->isSectionHidden(column)) continue;
      painter.fillRect(columnViewportPosition(column) + columnWidth(column) - 1, area.top(), 1,
                       area.height(), color);
    }
  }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (OnDblClick) Dispatch([this] { OnDblClick(this); });
}

void TDBGrid::DrawColumnCell(QPainter* painter, const QRect& rect, const QModelIndex& index,
                             TGridDrawState state) {
  TFDQuery* query = DataSet();
  if (!OnDrawColumnCell || fDrawFailed || !query || index.row() >= query->RecordCount()) return;
  TColumn* column = Columns(index.column());
  painter->save();
  painter->setFont(ColumnFont(font(), column->Font));
  painter->setBrush((state & gdSelected) ? palette().highlight().color() : ToQColor(column->Color));
  painter->setPen((state & gdSelected) ? palette().highlightedText().color()
                                       : ToQColor(column->Font.Color));
  fCanvas = painter;
  try {
    const ActiveRecord record(*query, index.row() + 1);
    OnDrawColumnCell(this, rect, index.column(), column, state);
  } catch (...) {
    // An error box must not open inside a paint: it is shown once the paint is over.
    fDrawFailed = true;
    QTimer::singleShot(0, this, [error = std::current_exception()] {
      Dispatch([&] { std::rethrow_exception(error); });
    });
  }
  fCanvas = nullptr;
  painter->restore();
}

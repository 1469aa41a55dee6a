#pragma once

#include <QObject>

class TFDQuery;
class TField;

// Links data-aware controls to a query: they follow its current row through DataChange.
class TDataSource : public QObject {
  Q_OBJECT
 public:
  explicit TDataSource(QObject* parent = nullptr);
  ~TDataSource() override;

  // None once the query is destroyed.
  TFDQuery* DataSet() const { return fDataSet; }
  void SetDataSet(TFDQuery* dataSet);

 signals:
  // The query opened, closed, moved to another row, or a value of the row changed.
  void DataChange();
  // The field asked that the control editing it take the focus.
  void FocusControl(const TField* field);

 private:
  friend class TFDQuery;
  TFDQuery* fDataSet = nullptr;
};

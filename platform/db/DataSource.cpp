/*
 * Relinking takes this source off the old query's list, adds it to the new one's and signals
 * DataChange, also when the new query is null.
 */
#include "platform/db/DataSource.h"

#include "platform/db/Query.h"

#include <algorithm>

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource() {
  if (fDataSet) std::erase(fDataSet->fDataSources, this);
}

void TDataSource::SetDataSet(TFDQuery* dataSet) {
  if (dataSet == fDataSet) return;
  if (fDataSet) std::erase(fDataSet->fDataSources, this);
  fDataSet = dataSet;
  if (fDataSet) fDataSet->fDataSources.push_back(this);
  emit DataChange();
}

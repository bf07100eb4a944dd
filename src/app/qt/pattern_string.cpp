/*
 * Turns pattern strings of alternating labels and wildcard lists into Qt name filters, one per
 * label, dropping any bracketed list the label already carries.
 */
#include "app/qt/pattern_string.h"

namespace tessaly {

namespace {

QString labelWithoutPatternList(QString label) {
  label = label.trimmed();
  // Only a trailing bracket counts: "PNG Files (*.png)" becomes "PNG Files", while a label ending
  // in ')' with no '(' stays whole.
  if (label.endsWith(')')) {
    const qsizetype open = label.lastIndexOf('(');
    if (open >= 0) label = label.left(open).trimmed();
  }
  return label;
}

}  // namespace

QStringList nameFiltersFromPattern(const std::string& pattern) {
  QStringList filters;
  if (pattern.empty()) return filters;
  const QStringList parts = QString::fromStdString(pattern).split('|');
  // Steps two parts at a time, label then filter; an odd last part is a label with no filter, and
  // blank wildcards drop out, so " *.jpg; ;*.png" gives "(*.jpg *.png)".
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString label = labelWithoutPatternList(parts[i]);
    QStringList wildcards;
    if (i + 1 < parts.size()) {
      for (const QString& wildcard : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
        if (!wildcard.trimmed().isEmpty()) wildcards.append(wildcard.trimmed());
      }
    }
    if (wildcards.isEmpty()) wildcards.append("*");
    const QString list = "(" + wildcards.join(' ') + ")";
    filters.append(label.isEmpty() ? list : label + " " + list);
  }
  return filters;
}

}  // namespace tessaly

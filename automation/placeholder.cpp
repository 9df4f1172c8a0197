// Replaced by the workbook and drawing layer.

import { File, FileCode, FileImage, FileJson, FileSpreadsheet, FileText, Presentation } from 'lucide-react';
import { describe, expect, it } from 'vitest';
import { fileIconForName } from './FileTypeIcon';

describe('fileIconForName', () => {
  it.each([
    ['photo.JPEG', FileImage],
    ['ledger.xlsm', FileSpreadsheet],
    ['export.tsv', FileSpreadsheet],
    ['events.ndjson', FileJson],
    ['page.htm', FileCode],
    ['statement.mt940', FileText],
    ['deck.pptx', Presentation],
    ['archive.zip', File],
    ['Makefile', File],
    ['csv', File],
  ])('%s', (name, icon) => {
    expect(fileIconForName(name)).toBe(icon);
  });
});

import { describe, expect, it } from 'vitest';
import { ATTACHMENT_DIALOG_FILTER, attachmentFileType, validateAttachmentFile } from './attachmentFiles';
import { DEFAULT_UPLOAD_LIMITS } from './uploadLimits';

const MIB = 1024 * 1024;

function fileOfSize(name: string, size: number): File {
  const file = new File([], name);
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

describe('attachmentFileType', () => {
  it.each([
    ['REPORT.XLSX', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'],
    ['/home/ana/old.xls', 'application/vnd.ms-excel'],
    ['template.XLT', 'application/vnd.ms-excel'],
    ['book.xlsb', 'application/vnd.ms-excel.sheet.binary.macroEnabled.12'],
    ['macro.xltm', 'application/vnd.ms-excel.template.macroEnabled.12'],
    ['notes.markdown', 'text/markdown'],
    ['C:\\Users\\ana\\page.htm', 'text/html'],
    ['ledger.tsv', 'text/tab-separated-values'],
    ['ledger.csv', 'text/csv'],
    ['deck.pptx', 'application/vnd.openxmlformats-officedocument.presentationml.presentation'],
    ['scan.JPEG', 'image/jpeg'],
    ['archive.zip', 'application/octet-stream'],
    ['README', 'application/octet-stream'],
  ])('%s is %s', (path, type) => {
    expect(attachmentFileType(path)).toBe(type);
  });
});

describe('validateAttachmentFile', () => {
  const limits = DEFAULT_UPLOAD_LIMITS;

  it.each([
    { name: 'a program is refused by type', file: fileOfSize('setup.exe', 10), code: 'invalid-type' },
    { name: 'a name without an extension is refused by type', file: fileOfSize('README', 10), code: 'invalid-type' },
    { name: 'a name ending in a dot is refused by type', file: fileOfSize('notes.', 10), code: 'invalid-type' },
    { name: 'an image over the image limit', file: fileOfSize('shot.PNG', 8 * MIB + 1), code: 'image-too-large' },
    { name: 'a document over the file limit', file: fileOfSize('big.csv', 512 * MIB + 1), code: 'file-too-large' },
    { name: 'an image exactly at its limit passes', file: fileOfSize('shot.gif', 8 * MIB), code: null },
    { name: 'a document exactly at its limit passes', file: fileOfSize('big.pdf', 512 * MIB), code: null },
    { name: 'a document larger than the image limit passes', file: fileOfSize('book.xlsx', 20 * MIB), code: null },
  ])('$name', ({ file, code }) => {
    if (code === null) {
      expect(validateAttachmentFile(file, limits)).toBe(file);
    } else {
      expect(() => validateAttachmentFile(file, limits)).toThrow(expect.objectContaining({ name: 'FileSelectionError', code, message: code }));
    }
  });

  it('accepts exactly the extensions that the open dialog offers', () => {
    for (const extension of ATTACHMENT_DIALOG_FILTER.extensions) {
      expect(validateAttachmentFile(fileOfSize(`f.${extension}`, 1), limits).name).toBe(`f.${extension}`);
    }
    expect(ATTACHMENT_DIALOG_FILTER.extensions).toEqual([
      'xls', 'xlsx', 'xlsm', 'xlsb', 'xlt', 'xltx', 'xltm', 'csv', 'tsv', 'html', 'htm', 'pdf', 'md', 'markdown', 'txt',
      'docx', 'pptx', 'png', 'jpg', 'jpeg', 'webp', 'gif',
    ]);
  });
});

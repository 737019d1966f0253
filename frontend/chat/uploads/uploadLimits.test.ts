import { describe, expect, it } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from '../../platform/files';
import { createUploadLimitsLoader } from './pageUploads';
import { formatByteSize, formatBytes, maxBytesForFileName, parseUploadLimits, uploadLimitsSummary } from './uploadLimits';

const MIB = 1024 * 1024;

describe('parseUploadLimits', () => {
  it.each([
    { name: 'not an object', answer: 'limits', expected: {} },
    { name: 'null', answer: null, expected: {} },
    { name: 'a smaller file limit caps the automation limit, and the document limit follows it', answer: { maxFileBytes: 100, maxAutomationFileBytes: 500 }, expected: { maxFileBytes: 100, maxDocumentBytes: 100, maxAutomationFileBytes: 100 } },
    { name: 'a smaller automation limit stays', answer: { maxAutomationFileBytes: 10 }, expected: { maxAutomationFileBytes: 10 } },
    { name: 'a document limit of its own is replaced by the file limit', answer: { maxDocumentBytes: 7 }, expected: {} },
    { name: 'zero keeps the default', answer: { maxFilesPerTurn: 0 }, expected: {} },
    { name: 'a negative value keeps the default', answer: { maxImageBytes: -1 }, expected: {} },
    { name: 'a fraction keeps the default', answer: { contextTokenBudget: 1.5 }, expected: {} },
    { name: 'a text keeps the default', answer: { maxFilesPerTurn: '10' }, expected: {} },
    { name: 'an unsafe integer keeps the default', answer: { maxFileBytes: 2 ** 60 }, expected: {} },
    { name: 'every valid value is taken', answer: { maxFilesPerTurn: 5, maxImageBytes: 9, contextTokenBudget: 100 }, expected: { maxFilesPerTurn: 5, maxImageBytes: 9, contextTokenBudget: 100 } },
  ])('$name', ({ answer, expected }) => {
    expect(parseUploadLimits(answer)).toEqual({ ...DEFAULT_UPLOAD_LIMITS, ...expected });
  });
});

describe('byte texts', () => {
  it.each([
    [0, '0 B', '0 B'],
    [1023, '1023 B', '1023 B'],
    [1024, '1 KB', '1.0 KB'],
    [1536, '1.5 KB', '1.5 KB'],
    [10 * MIB, '10 MB', '10.0 MB'],
    [512 * MIB, '512 MB', '512.0 MB'],
    [1.25 * 1024 * MIB, '1.3 GB', '1.3 GB'],
    [3 * 1024 * 1024 * MIB, '3072 GB', '3072.0 GB'],
  ])('%d bytes read "%s" and "%s"', (bytes, size, exact) => {
    expect(formatByteSize(bytes)).toBe(size);
    expect(formatBytes(bytes)).toBe(exact);
  });

  it('summarises the limits', () => {
    expect(uploadLimitsSummary(DEFAULT_UPLOAD_LIMITS)).toBe('Up to 50 files · 512 MB each');
  });

  it.each([
    ['scan.JPEG', 8 * MIB],
    ['chart.webp', 8 * MIB],
    ['ledger.csv', 512 * MIB],
    ['archive.png.zip', 512 * MIB],
  ])('allows %s up to %d bytes', (name, bytes) => {
    expect(maxBytesForFileName(name, DEFAULT_UPLOAD_LIMITS)).toBe(bytes);
  });
});

describe('loading the limits', () => {
  function loader(answers: (() => Promise<UploadLimits>)[]) {
    let limits: UploadLimits = { ...DEFAULT_UPLOAD_LIMITS };
    let asked = 0;
    const load = createUploadLimitsLoader(
      { limits: () => (answers[asked++] ?? (() => Promise.reject(new Error('no answer'))))() },
      { limits: () => limits, setLimits: (next) => (limits = next) },
    );
    return { load, asked: () => asked, current: () => limits };
  }

  it('sends one request for three callers at once, stores the answer and keeps it for later calls', async () => {
    const served = { ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn: 9 };
    const { load, asked, current } = loader([() => Promise.resolve(served)]);
    expect(await Promise.all([load(), load(), load()])).toEqual([served, served, served]);
    expect(await load()).toEqual(served);
    expect(asked()).toBe(1);
    expect(current()).toEqual(served);
  });

  it('answers the current limits after a failure and asks again on the next call', async () => {
    const served = { ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn: 9 };
    const { load, asked } = loader([() => Promise.reject(new Error('offline')), () => Promise.resolve(served)]);
    expect(await Promise.all([load(), load()])).toEqual([DEFAULT_UPLOAD_LIMITS, DEFAULT_UPLOAD_LIMITS]);
    expect(await load()).toEqual(served);
    expect(asked()).toBe(2);
  });
});

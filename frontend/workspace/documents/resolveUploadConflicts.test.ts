import { describe, expect, it } from 'vitest';
import { resolveUploadConflicts, UploadPathTooLongError, type UploadConflictMode } from './resolveUploadConflicts';

const existing = (path: string, id = `id:${path}`) => ({ id, path, updatedAt: `t:${path}` });
const tooLong = (path: string) => `${path}: the path is too long to keep both files.`;
const resolve = (paths: string[], documents: ReturnType<typeof existing>[], mode: UploadConflictMode = 'keep') =>
  resolveUploadConflicts(
    paths.map((path) => ({ file: path, path })),
    documents,
    mode,
    tooLong,
  );

describe('resolving name clashes', () => {
  it.each([
    ['a free path passes unchanged', ['R/new.csv'], [existing('R/Q1.CSV')], 'keep', ['R/new.csv'], []],
    ['a clash ignoring case keeps both as (2)', ['R/q1.csv'], [existing('R/Q1.CSV')], 'keep', ['R/q1 (2).csv'], ['R/q1.csv']],
    ['a taken (2) moves on to (3)', ['R/q1.csv'], [existing('R/Q1.CSV'), existing('R/q1 (2).csv')], 'keep', ['R/q1 (3).csv'], ['R/q1.csv']],
    ['a name without a real extension', ['.env'], [existing('.env')], 'keep', ['.env (2)'], ['.env']],
    ['only the last dot starts the extension', ['a.tar.gz'], [existing('a.tar.gz')], 'keep', ['a.tar (2).gz'], ['a.tar.gz']],
    ['two items of one path clash even with nothing stored', ['a.csv', 'A.csv'], [], 'replace', ['a.csv', 'A (2).csv'], ['A.csv']],
  ])('%s', (_case, paths, documents, mode, expected, conflicts) => {
    const result = resolve(paths, documents, mode as UploadConflictMode);
    expect(result.items.map((item) => item.path)).toEqual(expected);
    expect(result.conflicts).toEqual(conflicts);
  });

  it('replaces only the first occurrence, with the existing id and version', () => {
    const result = resolve(['R/q1.csv', 'R/Q1.csv'], [existing('R/Q1.CSV', 'd1')], 'replace');
    expect(result.items).toEqual([
      { file: 'R/q1.csv', path: 'R/q1.csv', replacement: { id: 'd1', updatedAt: 't:R/Q1.CSV' } },
      { file: 'R/Q1.csv', path: 'R/Q1 (2).csv' },
    ]);
  });

  it('does not give a new name that another selected item already uses', () => {
    const result = resolve(['q1.csv', 'q1 (2).csv'], [existing('q1.csv')]);
    expect(result.items.map((item) => item.path)).toEqual(['q1 (3).csv', 'q1 (2).csv']);
  });

  it('cuts the name to 120 characters and the path to 512', () => {
    const longName = `${'n'.repeat(200)}.csv`;
    const byName = resolve([longName], [existing(longName)]).items[0]?.path ?? '';
    expect(byName).toBe(`${'n'.repeat(120 - ' (2).csv'.length)} (2).csv`);
    const prefix = `${'f'.repeat(450)}/`;
    const byPath = resolve([`${prefix}${longName}`], [existing(`${prefix}${longName}`)]).items[0]?.path ?? '';
    expect(byPath).toHaveLength(512);
    expect(byPath.endsWith(' (2).csv')).toBe(true);
  });

  it('refuses a clash for which not one character of the name fits', () => {
    const path = `${'f'.repeat(504)}/abc.csv`;
    const failure: unknown = (() => {
      try {
        return resolve([path], [existing(path)]);
      } catch (error) {
        return error;
      }
    })();
    expect(failure).toBeInstanceOf(UploadPathTooLongError);
    expect(failure).toMatchObject({ message: `${path}: the path is too long to keep both files.` });
  });
});

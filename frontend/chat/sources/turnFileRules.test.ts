import { describe, expect, it } from 'vitest';
import type { Upload } from '../uploads/contracts';
import { isValidPathSegment, promotionPath } from './promotionPath';
import {
  batchDateRange,
  currentDestinationRequest,
  destinationRequest,
  fileFormatLabel,
  formatBatchDateRange,
  formatCompactCount,
  groupTurnFiles,
  needsTurnFilesSummary,
  sentFileReason,
  turnFileDestinationValue,
  turnFileGroupKey,
  type TurnFileDestinationChoice,
} from './turnFileRules';

const file = (uploadId: string, fields: Partial<Upload> = {}): Upload => ({
  uploadId,
  clientKey: null,
  name: `${uploadId}.csv`,
  size: 10,
  status: 'ready',
  sentAt: '2026-01-01T00:00:00Z',
  ...fields,
});
const automation = (nodeId: string, extra: Record<string, unknown> = {}) => ({ destination: 'automation_input', automation: { automationId: 'a1', nodeId, label: `Input ${nodeId}`, ...extra } });

describe('whether a turn gets the summary', () => {
  it.each<[string, Upload[], boolean]>([
    ['one file', [file('u1', { destination: 'document' })], false],
    ['two files to the context', [file('u1', { destination: 'context' }), file('u2', { destination: 'context' })], false],
    ['context and Documents', [file('u1', { destination: 'context' }), file('u2', { destination: 'document' })], true],
    ['two context files, one still indexing', [file('u1', { destination: 'context' }), file('u2', { destination: 'context', indexStatus: 'indexing' })], false],
    ['two context files, one whose indexing failed', [file('u1', { destination: 'context' }), file('u2', { destination: 'context', indexStatus: 'index_failed' })], true],
    ['two automation nodes', [file('u1', automation('n1')), file('u2', automation('n2'))], true],
    ['two files of one automation node', [file('u1', automation('n1')), file('u2', automation('n1'))], false],
    ['one of them already loaded', [file('u1', automation('n1')), file('u2', automation('n1', { alreadyLoaded: true }))], true],
  ])('%s', (_name, files, expected) => {
    expect(needsTurnFilesSummary(files)).toBe(expected);
  });

  it('keys automation groups by node, whatever the destination of an already loaded file', () => {
    expect(turnFileGroupKey(file('u1', automation('n1')))).toBe('automation:n1');
    expect(turnFileGroupKey(file('u1', { destination: 'context', automation: { nodeId: 'n2', alreadyLoaded: true } }))).toBe('already_loaded:n2');
    expect(turnFileGroupKey(file('u1', { destination: 'somewhere' }))).toBe('pending');
  });
});

describe('destinations', () => {
  it.each<[string, TurnFileDestinationChoice, unknown]>([
    ['Documents', { kind: 'document', path: 'Reports/march.csv' }, { destination: 'document', documentPath: 'Reports/march.csv' }],
    ['the context', { kind: 'context' }, { destination: 'context' }],
    ['Pending', { kind: 'pending' }, { destination: 'pending' }],
    ['an automation input', { kind: 'automation', automationId: 'a1', nodeId: 'n1', label: 'Bank' }, { destination: 'automation_input', automationId: 'a1', nodeId: 'n1' }],
    ['an input of no known automation', { kind: 'automation', automationId: null, nodeId: 'n1', label: 'Bank' }, { destination: 'automation_input', nodeId: 'n1' }],
  ])('a move to %s sends its body', (_name, choice, body) => {
    expect(destinationRequest(choice)).toEqual(body);
  });

  it.each<[string, Partial<Upload>, string, unknown]>([
    ['a bound automation input', automation('n1'), 'automation:a1:n1', { destination: 'automation_input', automationId: 'a1', nodeId: 'n1' }],
    ['an input asked for, not bound', { destination: 'automation_input', destinationRef: { nodeId: 'n3', automationId: 'a3' } }, 'automation::n3', { destination: 'automation_input', automationId: 'a3', nodeId: 'n3' }],
    ['an input of no node', { destination: 'automation_input' }, 'automation', { destination: 'automation_input' }],
    ['the context', { destination: 'context' }, 'context', { destination: 'context' }],
  ])('the value and undo body of %s', (_name, fields, value, body) => {
    expect(turnFileDestinationValue(file('u1', fields))).toBe(value);
    expect(currentDestinationRequest(file('u1', fields))).toEqual(body);
  });

  it('keeps a file in the group a pending move comes from', () => {
    const files = [file('u1', { destination: 'context' }), file('u2', { destination: 'document' })];
    expect(groupTurnFiles(files, (id) => (id === 'u1' ? 'pending' : undefined)).map((entry) => [entry.group, entry.files.map((f) => f.uploadId)])).toEqual([
      ['document', ['u2']],
      ['pending', ['u1']],
    ]);
  });
});

describe('labels and counts', () => {
  it.each<[number, string, string]>([
    [999, '.', '999'],
    [12_345, '.', '12k'],
    [25_300, '.', '25k'],
    [1_500_000, '.', '1.5M'],
    [1_500_000, ',', '1,5M'],
    [2_500_000, '.', '2.5M'],
    [12_400_000, '.', '12M'],
    [12_500_000, '.', '13M'],
  ])('%d rows read %s %s', (rows, separator, text) => {
    expect(formatCompactCount(rows, separator)).toBe(text);
  });

  it.each<[string, Partial<Upload>, string]>([
    ['data.ndjson', {}, 'JSON'],
    ['notes', { profile: { format: 'unknown' } }, 'FILE'],
    ['notes', { profile: { format: 'parquet' } }, 'PARQ'],
    ['book.xlsm', {}, 'XLS'],
    ['.xlsm', {}, 'XLS'],
    ['odd.name with space', { profile: { format: 'csv' } }, 'CSV'],
  ])('%s %j shows %s', (name, fields, label) => {
    expect(fileFormatLabel(file('u1', { name, ...fields }))).toBe(label);
  });

  it.each<[string, string, string | null]>([
    ['2024-01-05', '2024-03-31', 'Jan → Mar 2024'],
    ['2023-12-01', '2024-02-01', 'Dec 2023 → Feb 2024'],
    ['2024-05-02', '2024-05-30', 'May 2024'],
    ['2024-01-05', 'not a date', null],
  ])('a date range from %s to %s reads %s', (min, max, text) => {
    const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
    expect(formatBatchDateRange(min, max, months)).toBe(text);
  });

  it('spans a batch only when every file has a date range', () => {
    const ranged = (min: string, max: string) => ({ uploadId: min, destination: 'automation_input', dateRange: { min, max } });
    expect(batchDateRange([ranged('2024-02-01', '2024-02-28'), ranged('2024-01-01', '2024-01-31')])).toEqual({ min: '2024-01-01', max: '2024-02-28' });
    expect(batchDateRange([ranged('2024-02-01', '2024-02-28'), { uploadId: 'x', destination: 'context' }])).toBeUndefined();
  });

  it('tells why a file went where it went, or why it failed', () => {
    const texts = {
      alreadyLoadedReason: (label: string) => `already in ${label}`,
      groupTitleAutomation: 'To Automations',
      indexing: (done: number) => `indexing ${String(done)}`,
      indexingOf: (done: number, total: number) => `indexing ${String(done)}/${String(total)}`,
    };
    expect(sentFileReason(file('u1', { status: 'failed', failure: { code: 'x', message: 'Unreadable', retryable: false, correlationId: '' } }), 'pending', texts)).toEqual({ text: 'Unreadable', failed: true });
    expect(sentFileReason(file('u1', { destinationReason: 'A statement', indexStatus: 'indexing', indexProgress: { pagesDone: 3, pagesTotal: 9 } }), 'document', texts)?.text).toBe('A statement · indexing 3/9');
    expect(sentFileReason(file('u1', { indexStatus: 'indexing' }), 'document', texts)?.text).toBe('indexing 0');
    expect(sentFileReason(file('u1', { automation: { alreadyLoaded: true } }), 'already_loaded', texts)?.text).toBe('already in To Automations');
    expect(sentFileReason(file('u1'), 'context', texts)).toBeNull();
  });
});

describe('the path of a promotion', () => {
  it.each<[string, string, string | null, string, boolean]>([
    ['a name at the root', '', null, 'march.csv', true],
    ['a name in a folder', 'Reports', null, ' march.csv ', true],
    ['a path of 512 characters', 'f', null, 'n'.repeat(510), true],
    ['a path of 513 characters', 'f', null, 'n'.repeat(511), false],
    ['"."', '', null, '.', false],
    ['".."', 'Reports', null, '..', false],
    ['a backslash', '', null, 'a\\b.csv', false],
    ['"/" in the name', '', null, 'a/b.csv', false],
    ['an empty name', '', null, '  ', false],
    ['new folder parts', 'Reports/2024/Q1', '2024/Q1', 'march.csv', true],
    ['a new folder part ".."', 'Reports/../x', '../x', 'march.csv', false],
  ])('%s', (_name, folder, newFolder, name, valid) => {
    expect(promotionPath(folder, newFolder, name).valid).toBe(valid);
  });

  it('joins the folder and the trimmed name', () => {
    expect(promotionPath('Reports', null, ' march.csv ').path).toBe('Reports/march.csv');
    expect(promotionPath('', null, 'march.csv').path).toBe('march.csv');
    expect(isValidPathSegment(' ok ')).toBe(true);
  });
});

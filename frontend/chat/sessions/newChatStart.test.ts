import { describe, expect, it } from 'vitest';
import { composeModePrefill } from '../composer/knownSkillMentions';
import { checkFirstTurn, createdChatAddress, creationKeyFor, waitForUploads, type KeyedCreation } from './newChatStart';

const known = new File(['a'], 'ledger.csv');
const unknown = new File(['b'], 'notes.txt');

function managerWith(outcome: 'transferred' | Error) {
  return {
    entryForFile: (file: File) => (file === known ? ({ localId: 'local-1' } as never) : undefined),
    whenTransferred: (localId: string) => (outcome === 'transferred' ? Promise.resolve(`upload-of-${localId}`) : Promise.reject(outcome)),
  };
}

describe('waiting for the files of a first turn', () => {
  it.each([
    { name: 'files the manager does not know are not waited for', files: [unknown], outcome: new Error('never asked'), answer: null },
    { name: 'transferred files let the turn go', files: [known, unknown], outcome: 'transferred' as const, answer: null },
    { name: 'a failure gives its message', files: [known], outcome: new Error('The file is too large.'), answer: 'The file is too large.' },
    { name: 'a failure without a message gives the fixed text', files: [known], outcome: new Error(''), answer: 'A file could not be uploaded. Retry it or remove it.' },
  ])('$name', async ({ files, outcome, answer }) => {
    expect(await waitForUploads(files, managerWith(outcome))).toBe(answer);
  });
});

describe('a first turn', () => {
  const filter = (projectId: string) =>
    JSON.stringify({ appId: 'recon', projectId, automationId: 'a-1', functionNode: 'match', operation: 'manual_match', side: 'left', panel: 'left' });

  it.each([
    { name: 'a skill invoked alone goes', text: composeModePrefill('skill-creator') ?? '', files: 0, refused: false },
    { name: 'an unfinished command is refused', text: '/skill-creator', files: 0, refused: true },
    { name: 'blank text with a file goes', text: '  ', files: 1, refused: false },
    { name: 'blank text alone is refused', text: '  ', files: 0, refused: true },
    { name: 'one file more than a message takes is refused', text: 'Look', files: 4, refused: true },
  ])('$name', ({ text, files, refused }) => {
    const check = checkFirstTurn(text, files, { filterText: null, projectId: null, maxFilesPerTurn: 3 });
    expect('refused' in check).toBe(refused);
  });

  it('names the file limit when there are too many files', () => {
    expect(checkFirstTurn('Look', 4, { filterText: null, projectId: null, maxFilesPerTurn: 3 })).toEqual({
      refused: 'too-many-files',
      error: 'You can attach up to 3 files per message.',
    });
  });

  it('carries the filter of the chosen project only, and opens its App', () => {
    const own = checkFirstTurn('Which pending?', 0, { filterText: filter('p-1'), projectId: 'p-1', maxFilesPerTurn: 3 });
    const other = checkFirstTurn('Which pending?', 0, { filterText: filter('p-2'), projectId: 'p-1', maxFilesPerTurn: 3 });
    if (!('turn' in own) || !('turn' in other)) throw new Error('both turns should go');
    expect(own.turn.content).toContain('\n[App reconciliation filter context]\n');
    expect(other.turn.content).toBe('Which pending?');
    expect(createdChatAddress('c 1', own.turn.filter)).toBe('/chats/c%201?surface=app%3Aaa%3Arecon');
    expect(createdChatAddress('c 1', other.turn.filter)).toBe('/chats/c%201');
  });
});

describe('the key of a creation', () => {
  const ledger = new File(['a'], 'ledger.csv');
  const failed: KeyedCreation = { key: 'key-1', request: '{"text":"Close March"}', files: [ledger], mayHaveCreated: true };

  it.each([
    { name: 'the first creation draws one', previous: null, request: failed.request, files: [ledger], key: 'drawn' },
    { name: 'the same request after a failure keeps it', previous: failed, request: failed.request, files: [ledger], key: 'key-1' },
    { name: 'the same request after a stop draws one', previous: { ...failed, mayHaveCreated: false }, request: failed.request, files: [ledger], key: 'drawn' },
    { name: 'another project or text draws one', previous: failed, request: '{"projectId":"p-1","text":"Close March"}', files: [ledger], key: 'drawn' },
    { name: 'other files draw one', previous: failed, request: failed.request, files: [new File(['a'], 'ledger.csv')], key: 'drawn' },
    { name: 'fewer files draw one', previous: failed, request: failed.request, files: [], key: 'drawn' },
  ])('$name', ({ previous, request, files, key }) => {
    expect(creationKeyFor(previous, request, files, () => 'drawn')).toBe(key);
  });
});

import { describe, expect, it } from 'vitest';
import type { AccessCandidate } from './projectAccessClient';
import {
  INITIAL_ACCESS_DIALOG_STATE,
  accessDialogReducer,
  openerOvertook,
  shownVisibility,
  type AccessDialogEvent,
  type AccessDialogState,
} from './projectAccessState';

const ada: AccessCandidate = { kind: 'person', id: 'u1', name: 'Ada', email: 'ada@quarlent.example' };
const finance: AccessCandidate = { kind: 'team', id: 't1', name: 'Finance', memberCount: 4 };
const updateFailed = { request: { segments: ['members', 'u2'], method: 'PATCH' as const, body: { level: 'edit' } }, removed: null };

const state = (changes: Partial<AccessDialogState> = {}): AccessDialogState => ({ ...INITIAL_ACCESS_DIALOG_STATE, ...changes });

describe('accessDialogReducer', () => {
  it.each<{ name: string; before: Partial<AccessDialogState>; event: AccessDialogEvent; after: Partial<AccessDialogState> }>([
    {
      name: 'typing in the main view opens the results for a query, clears the error and notice, and searches nothing yet',
      before: { searched: 'ad', mutationError: { kind: 'update' }, notice: { text: 'updated' } },
      event: { type: 'typed', text: 'ada ' },
      after: { query: 'ada ', popoverOpen: true, searched: null, mutationError: null, notice: null },
    },
    { name: 'a blank query closes the main view\'s results', before: { popoverOpen: true }, event: { type: 'typed', text: '  ' }, after: { popoverOpen: false } },
    { name: 'the invite view keeps its results open for a blank query', before: { view: 'invite' }, event: { type: 'typed', text: '' }, after: { popoverOpen: true } },
    { name: 'a pause of typing searches the query', before: { query: 'ada ' }, event: { type: 'typingPaused', query: 'ada' }, after: { searched: 'ada' } },
    { name: 'a retry searches the trimmed query at once', before: { query: ' ada ', notice: { text: 'updated' } }, event: { type: 'searchRetried' }, after: { searched: 'ada', notice: null } },
    { name: 'a retry of a blank query searches nothing', before: { query: ' ', searched: 'old' }, event: { type: 'searchRetried' }, after: { searched: null } },
    { name: 'the session ending drops the search', before: { searched: 'ada' }, event: { type: 'sessionEnded' }, after: { searched: null } },
    { name: 'the main view opens no results without a query', before: {}, event: { type: 'popoverOpened' }, after: { popoverOpen: false } },
    { name: 'the main view opens the results of a query', before: { query: 'ada' }, event: { type: 'popoverOpened' }, after: { popoverOpen: true } },
    {
      name: 'choosing in the main view adds the invitee, empties the query and goes to the invite view',
      before: { query: 'ada', searched: 'ada', popoverOpen: true, mutationError: { kind: 'refresh' } },
      event: { type: 'chosen', candidate: ada },
      after: { invitees: [ada], query: '', searched: null, popoverOpen: false, mutationError: null, view: 'invite' },
    },
    { name: 'choosing someone already invited adds nobody', before: { view: 'invite', invitees: [ada] }, event: { type: 'chosen', candidate: { ...ada } }, after: { invitees: [ada], view: 'invite' } },
    {
      name: 'a level replaces the role chosen for that invitee only',
      before: { inviteeRoles: { 'person:u1': 'r1', 'team:t1': 'r2' } },
      event: { type: 'inviteeLevelSet', key: 'person:u1', level: 'edit' },
      after: { inviteeLevels: { 'person:u1': 'edit' }, inviteeRoles: { 'team:t1': 'r2' } },
    },
    { name: 'an invitee leaves the list', before: { invitees: [ada, finance] }, event: { type: 'inviteeRemoved', key: 'person:u1' }, after: { invitees: [finance] } },
    { name: 'going back to the main view clears the error and closes the results', before: { view: 'invite', popoverOpen: true, mutationError: { kind: 'update' } }, event: { type: 'viewShown', view: 'main' }, after: { view: 'main', popoverOpen: false, mutationError: null } },
    { name: 'the history keeps the error', before: { mutationError: { kind: 'update' } }, event: { type: 'viewShown', view: 'history' }, after: { view: 'history', mutationError: { kind: 'update' } } },
    {
      name: 'a write begins without the last error, its retry or the notice',
      before: { mutationError: { kind: 'update' }, failedWrite: updateFailed, notice: { text: 'updated' } },
      event: { type: 'writeBegan', sending: false },
      after: { writeRunning: true, sending: false, mutationError: null, failedWrite: null, notice: null },
    },
    { name: 'sending invitations is a write', before: {}, event: { type: 'writeBegan', sending: true }, after: { writeRunning: true, sending: true } },
    { name: 'a write ends', before: { writeRunning: true, sending: true }, event: { type: 'writeEnded' }, after: { writeRunning: false, sending: false } },
    { name: 'a failed write keeps its request for Retry', before: {}, event: { type: 'writeFailed', failed: updateFailed }, after: { mutationError: { kind: 'update' }, failedWrite: updateFailed } },
    { name: 'a landed write tells its notice and ends the removal asked', before: { removal: 'user:u2' }, event: { type: 'writeDone', notice: { text: 'groupRemoved' } }, after: { notice: { text: 'groupRemoved' }, removal: null } },
    { name: 'a landed visibility shows no notice in the dialog', before: { removal: 'user:u2' }, event: { type: 'writeDone', notice: 'visibility' }, after: { notice: null, removal: null } },
    {
      name: 'refused invitations keep only the refused invitees and name them',
      before: { invitees: [ada, finance] },
      event: { type: 'invitationsRefused', names: ['Finance'], grantedKeys: new Set(['person:u1']) },
      after: { invitees: [finance], mutationError: { kind: 'invite', names: ['Finance'] } },
    },
    { name: 'a failed refresh of the opener is told', before: {}, event: { type: 'refreshFailed' }, after: { mutationError: { kind: 'refresh' } } },
    {
      name: 'written settings gather over the opener\'s settings they were written against',
      before: { written: { basis: { visibility: 'private' }, settings: { visibility: 'organization' } } },
      event: { type: 'settingsWritten', basis: { visibility: 'private' }, changes: { organizationAccessLevel: 'edit' } },
      after: { written: { basis: { visibility: 'private' }, settings: { visibility: 'organization', organizationAccessLevel: 'edit' } } },
    },
    {
      name: 'the opener\'s changed settings replace what was written',
      before: { written: { basis: { visibility: 'private' }, settings: { visibility: 'organization' } } },
      event: { type: 'openerSettings', settings: { visibility: 'organization' } },
      after: { written: null },
    },
  ])('$name', ({ before, event, after }) => {
    expect(accessDialogReducer(state(before), event)).toMatchObject(after);
  });

  it('keeps the same state when the opener\'s settings are those the write was made against', () => {
    const written = state({ written: { basis: { visibility: 'private' }, settings: { visibility: 'organization' } } });
    expect(openerOvertook(written, { visibility: 'private' })).toBe(false);
    expect(accessDialogReducer(written, { type: 'openerSettings', settings: { visibility: 'private' } })).toBe(written);
  });

  it.each<{ name: string; changes: Partial<AccessDialogState>; shown: 'private' | 'organization' }>([
    { name: 'the one being written first', changes: { pendingVisibility: 'private', written: { basis: {}, settings: { visibility: 'organization' } } }, shown: 'private' },
    { name: 'then the one written', changes: { written: { basis: {}, settings: { visibility: 'private' } } }, shown: 'private' },
    { name: "then the opener's", changes: {}, shown: 'organization' },
  ])('shows the visibility: $name', ({ changes, shown }) => {
    expect(shownVisibility(state(changes), { visibility: 'organization' })).toBe(shown);
  });
});

// What an activity event's detail lists, and that no credential reaches it: the listed field names are
// left out, and a value that is a credential shows as "[redacted]".
import { describe, expect, it } from 'vitest';
import { fixedTexts, type Texts } from '../../platform/i18n';
import type { OrganizationActivityEvent } from './activityClient';
import { activityDetailItems, humanizeFieldName, isHiddenChangeField } from './activityDetails';

const context = { t: fixedTexts('settings', 'en') as unknown as Texts<'settings'>['t'], formatters: { dateTime: (value: unknown) => `at ${String(value)}` } };

function event(fields: Partial<OrganizationActivityEvent> = {}): OrganizationActivityEvent {
  return {
    id: 'event-1',
    occurredAt: '2025-03-01T10:00:00.000Z',
    actorType: 'user',
    actorEmail: 'ada@example.com',
    onBehalfOfEmail: null,
    authorizedByUserId: null,
    authorizedByEmail: null,
    authorizationId: null,
    origin: null,
    originLink: null,
    action: 'project.updated',
    targets: [],
    targetLink: null,
    ip: null,
    changes: {},
    agentRunId: null,
    ...fields,
  };
}

const itemsOf = (changes: Record<string, unknown>) => activityDetailItems(event({ changes }), context);
const shown = (changes: Record<string, unknown>) => itemsOf(changes).map((item) => [item.label, item.before?.text ?? null, item.value.text]);

describe('hidden change fields and credentials', () => {
  it.each([
    ['source', true],
    ['Draft_Source', true],
    ['SOURCE_CODE', true],
    ['Code', true],
    ['CONTENT', true],
    ['Secret', true],
    ['TOKEN', true],
    ['password', true],
    ['max_tokens', false],
    ['apiKey', false],
    ['client_secret', false],
    ['session_cookie', false],
    ['source_commit', false],
  ])('%s is hidden: %s', (name, hidden) => {
    expect(isHiddenChangeField(name)).toBe(hidden);
  });

  it.each([
    { name: 'a limit named like tokens', changes: { max_tokens: { before: 1000, after: 4000 } }, shows: [['Max tokens', '1000', '4000']] },
    { name: 'a tokenizer', changes: { tokenizer: { after: 'wordpiece' } }, shows: [['Tokenizer', null, 'wordpiece']] },
    { name: 'an API key, as a change whose values are redacted', changes: { apiKey: { before: 'sk-live-0123456789', after: 'sk-live-9876543210' } }, shows: [['Api key', '[redacted]', '[redacted]']] },
    { name: 'a client secret of any form', changes: { client_secret: { after: 'abcdefgh12345' } }, shows: [['Client secret', null, '[redacted]']] },
    { name: 'a removed API key', changes: { apiKey: { before: 'sk-live-0123456789', after: null } }, shows: [['Api key', '[redacted]', '—']] },
    { name: 'a bearer token inside a text', changes: { description: { after: 'Send Authorization: Bearer abc.def.ghi with each call' } }, shows: [['Description', null, 'Send Authorization: Bearer [redacted] with each call']] },
    {
      name: 'each listed name in any letter case',
      changes: Object.fromEntries(['source', 'Draft_Source', 'SOURCE_CODE', 'Code', 'content', 'Secret', 'TOKEN', 'Password'].map((name) => [name, { after: 'x' }])),
      shows: [],
    },
  ])('$name', ({ changes, shows }) => {
    expect(shown(changes)).toEqual(shows);
  });

  it('shows only what is not hidden, in the known order, then by name', () => {
    expect(
      shown({
        source: { before: 'a', after: 'b' },
        zeta: { after: 1 },
        alpha: { after: true },
        description: { before: null, after: 'new' },
        name: { before: 'Old', after: 'New' },
        notAChange: 'x',
        noAfter: { before: 'x' },
      }),
    ).toEqual([
      ['Name', 'Old', 'New'],
      ['Description', null, 'new'],
      ['Alpha', null, 'Yes'],
      ['Zeta', null, '1'],
    ]);
  });

  it('leaves out credential-named members and redacts credential values at every depth of a value before its JSON text is made', () => {
    const [item] = itemsOf({
      settings: {
        after: {
          host: 'smtp',
          max_tokens: 4000,
          auth: { password: 'hunter2', user: 'u' },
          headers: [{ Authorization: 'Bearer x', accept: 'csv' }],
          clientSecret: 's3cr3t-value-123',
          apiKey: 12345678,
        },
      },
    });
    // Longer than the shown 120 characters: the whole text is the title.
    expect(item?.value.title).toBe(
      '{"host":"smtp","max_tokens":4000,"auth":{"user":"u"},"headers":[{"Authorization":"Bearer [redacted]","accept":"csv"}],"clientSecret":"[redacted]","apiKey":"[redacted]"}',
    );
  });
});

describe('values', () => {
  it.each([
    { name: 'an after set to null', change: { before: 'x', after: null }, text: '—', before: 'x' },
    
    { name: 'a false boolean', field: 'enabled', change: { before: true, after: false }, text: 'No', before: 'Yes' },
    { name: 'a commit', field: 'source_commit', change: { after: '0123456789abcdef' }, text: '0123456', title: '0123456789abcdef' },
    { name: 'a UUID', field: 'plan_id', change: { after: '0f8fad5b-d9cb-469f-a165-70867728950e' }, text: '0f8fad5b', title: '0f8fad5b-d9cb-469f-a165-70867728950e' },
    { name: 'a description of 300 characters', field: 'description', change: { after: 'd'.repeat(300) }, text: `${'d'.repeat(120)}…`, title: 'd'.repeat(300) },
    { name: 'a text of 3000 characters', field: 'description', change: { after: 'e'.repeat(3000) }, text: `${'e'.repeat(120)}…`, title: 'e'.repeat(2000) },
    { name: 'no export filters', field: 'filters', change: { after: { action: [], from: null } }, text: 'No filters' },
    {
      name: 'export filters',
      field: 'filters',
      change: { after: { action: ['project.created', 'other.thing'], actorType: 'agent', includeAgent: false, token: 'x', pageToken: 'eyJwYWdlIjoyfQ' } },
      text: 'Action: Created project, other.thing · Done by: agent · Include agents: No · Page token: [redacted]',
    },
  ])('$name', ({ field = 'value', change, text, before, title }) => {
    const [item] = itemsOf({ [field]: change });
    expect(item?.value.text).toBe(text);
    expect(item?.value.title).toBe(title);
    expect(item?.before?.text).toBe(before);
  });

  it.each([
    ['draft_revision', 'Draft revision'],
    ['sourceCommit', 'Source commit'],
    ['a..b--c', 'A b c'],
    ['version2Name', 'Version2 name'],
    ['___', '___'],
  ])('humanizes %s as %s', (name, text) => {
    expect(humanizeFieldName(name)).toBe(text);
  });
});

describe('origin, authorization and agent run', () => {
  it('lists them after the changes', () => {
    const items = activityDetailItems(
      event({
        actorType: 'agent',
        changes: { name: { after: 'Close' } },
        origin: { kind: 'chat', name: 'Month end' },
        authorizedByUserId: 'user-2',
        authorizedByEmail: 'olga@example.com',
        authorizationId: 'abcdef0123456789',
        agentRunId: 'run-1234567890',
      }),
      context,
    );
    expect(items.map((item) => [item.label, item.value.text, item.value.title])).toEqual([
      ['Name', 'Close', undefined],
      ['Origin', 'Chat “Month end”', undefined],
      ['Authorized by', 'olga@example.com (approval abcdef01)', undefined],
      ['Agent run', 'run-1234', 'run-1234567890'],
    ]);
  });

  it.each([
    { origin: { kind: 'chat', name: null }, text: 'A chat' },
    { origin: { kind: 'schedule', name: 'Nightly' }, text: 'Schedule “Nightly”' },
    { origin: { kind: 'assignment', name: 'Ledger' }, text: 'Assignment “Ledger”' },
    { origin: { kind: 'email', name: 'x' }, text: null },
  ])('origin $origin.kind', ({ origin, text }) => {
    const items = activityDetailItems(event({ origin }), context);
    expect(items.find((item) => item.id === 'origin')?.value.text ?? null).toBe(text);
  });

  it('names an unknown approver', () => {
    const items = activityDetailItems(event({ authorizedByUserId: 'user-2' }), context);
    expect(items.map((item) => item.value.text)).toEqual(['Unknown user']);
  });
});

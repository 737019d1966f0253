import { afterEach, describe, expect, it } from 'vitest';
import { type NotificationPermissionState } from '../../platform/desktop';
import { windowTitleWithCount } from '../../platform/notifications';
import { parseChatRunStatuses } from '../runStatus/chatRunStatuses';
import { CLAIM_LIFETIME_MS, claimCandidate, notificationClaimsKey, readNotificationClaims, type NotificationClaims } from './notificationClaims';
import { attentionNotificationKind, notificationCandidates, notificationSnippet, readAttentionItems } from './notificationCandidates';

afterEach(() => localStorage.clear());

describe('notificationSnippet', () => {
  const words = (length: number, spaceAt: number) => `${'a'.repeat(spaceAt)} ${'b'.repeat(length - spaceAt - 1)}`;

  it.each([
    { name: 'a short reply stays whole', text: 'All done.', snippet: 'All done.' },
    { name: 'fences, links and marks go', text: '# Done\n```ts\ncode\n```\nSee [the memo](https://x.example) **now** > `ok`', snippet: 'Done See the memo now ok' },
    { name: 'white space collapses', text: '  one\n\n two\tthree ', snippet: 'one two three' },
    { name: 'a last space at 100 cuts there', text: words(150, 100), snippet: `${'a'.repeat(100)}…` },
    { name: 'a last space at 60 cuts at 139', text: words(150, 60), snippet: `${words(150, 60).slice(0, 139)}…` },
    { name: '140 characters stay whole', text: 'c'.repeat(140), snippet: 'c'.repeat(140) },
  ])('$name', ({ text, snippet }) => {
    expect(notificationSnippet(text)).toBe(snippet);
  });

  // The cut falls after 139 UTF-16 units; a character of two units (or a sequence of several)
  // across it is left out whole, never cut in half.
  const across = (before: number, character: string) => `${'a'.repeat(before)}${character}${'b'.repeat(40)}`;
  it.each([
    { name: 'an emoji across the cut', text: across(138, '😀'), snippet: `${'a'.repeat(138)}…` },
    { name: 'an emoji that ends at the cut', text: across(137, '😀'), snippet: `${'a'.repeat(137)}😀…` },
    { name: 'a CJK character beyond the basic plane', text: across(138, '𠀀'), snippet: `${'a'.repeat(138)}…` },
    { name: 'a mathematical letter', text: across(138, '𝐀'), snippet: `${'a'.repeat(138)}…` },
    { name: 'a flag of two regional letters', text: across(137, '🇨🇴'), snippet: `${'a'.repeat(137)}…` },
    { name: 'a joined family emoji', text: across(135, '👨‍👩‍👧'), snippet: `${'a'.repeat(135)}…` },
  ])('$name', ({ text, snippet }) => {
    const shown = notificationSnippet(text);
    expect(shown).toBe(snippet);
    expect(shown.isWellFormed()).toBe(true);
  });
});

describe('notificationCandidates', () => {
  const statuses = parseChatRunStatuses({
    items: [
      { chatId: 'c1', runId: 'r1', title: 'Close', status: 'completed', indicator: 'unseen_result' },
      { chatId: 'c2', runId: 'r2', status: 'failed', indicator: 'unseen_result' },
      { chatId: 'c3', runId: 'r3', status: 'cancelled', indicator: 'unseen_result' },
      { chatId: 'c4', runId: 'r4', status: 'failed', indicator: 'unseen_result', awaitingDecision: true },
      { chatId: 'c5', runId: 'r5', status: 'running', indicator: 'working' },
      { chatId: 'c6', runId: 'r6', status: 'completed', indicator: 'awaiting_decision', awaitingDecision: true },
    ],
  }).values();
  const all = [...statuses];
  const attention = readAttentionItems([
    { id: 'a1', chatId: 'c7', kind: 'approval', details: { event: 'occurrence_succeeded' } },
    { id: 'a2', chatId: 'c8', kind: 'unknown' },
    { id: 7, chatId: 'c9', kind: 'approval' },
  ]);
  const on = { completions: true, decisions: true, scheduled: true };

  it.each([
    { name: 'everything on', permission: 'granted', preferences: on, claims: {}, ids: ['run:r1', 'run:r2', 'run:r4', 'attention:a1'] },
    { name: 'no permission', permission: 'default', preferences: on, claims: {}, ids: [] },
    { name: 'decisions off', permission: 'granted', preferences: { ...on, decisions: false }, claims: {}, ids: ['run:r1', 'run:r2', 'attention:a1'] },
    { name: 'completions off', permission: 'granted', preferences: { ...on, completions: false, scheduled: false }, claims: {}, ids: ['run:r4'] },
    { name: 'claimed ones skipped', permission: 'granted', preferences: on, claims: { 'run:r1': 1, 'attention:a1': 1 }, ids: ['run:r2', 'run:r4'] },
  ])('$name', ({ permission, preferences, claims, ids }) => {
    expect(notificationCandidates(permission as NotificationPermissionState, preferences, all, attention, claims as NotificationClaims).map((candidate) => candidate.id)).toEqual(ids);
  });

  it('gives each candidate its kind and title', () => {
    expect(notificationCandidates('granted', on, all, attention, {}).map(({ kind, title }) => `${kind}:${title}`)).toEqual([
      'completed:Close',
      'failed:null',
      'decision:null',
      'scheduled_finished:null',
    ]);
  });

  it.each([
    { event: 'occurrence_succeeded', kind: 'scheduled_finished' },
    { event: 'occurrence_failed', kind: 'scheduled_failed' },
    { event: 'occurrence_cancelled', kind: 'scheduled_failed' },
    { event: 'needs_input', kind: 'scheduled_decision' },
    { event: null, kind: 'scheduled_decision' },
  ])('reads the event $event as $kind', ({ event, kind }) => {
    expect(attentionNotificationKind({ event })).toBe(kind);
  });
});

describe('notification claims', () => {
  it.each([
    { name: 'nothing stored', stored: null, claims: {} },
    { name: 'not JSON', stored: '{', claims: {} },
    { name: 'a list', stored: '[1]', claims: {} },
    { name: 'entries that are not numbers dropped', stored: '{"run:a":5,"run:b":"x"}', claims: { 'run:a': 5 } },
  ])('reads $name', ({ stored, claims }) => {
    if (stored !== null) localStorage.setItem(notificationClaimsKey('user 1'), stored);
    expect(readNotificationClaims('user 1')).toEqual(claims);
  });

  it('keys claims by the percent-encoded user id', () => {
    expect(notificationClaimsKey('a/b c')).toBe('quarlent-agent-notification-claims:a%2Fb%20c');
  });

  it('drops claims of 7 days or more only when the next claim is written', () => {
    const now = 10 * CLAIM_LIFETIME_MS;
    const claims = { 'run:old': now - CLAIM_LIFETIME_MS, 'run:recent': now - 1 };
    expect(claimCandidate(claims, 'run:recent', now)).toBeNull();
    expect(claimCandidate(claims, 'run:new', now)).toEqual({ 'run:recent': now - 1, 'run:new': now });
    expect(claimCandidate(claims, 'run:old', now)).toEqual({ 'run:recent': now - 1, 'run:old': now });
  });
});

describe('windowTitleWithCount', () => {
  it.each([
    { count: 3, title: '(3) Quarlent Code' },
    { count: 1, title: '(1) Quarlent Code' },
    { count: 0, title: 'Quarlent Code' },
  ])('$count gives $title', ({ count, title }) => {
    expect(windowTitleWithCount(count)).toBe(title);
  });
});

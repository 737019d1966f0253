import { describe, expect, it } from 'vitest';
import { projectRouteRedirect } from './projectRouteRedirect';

describe('projectRouteRedirect', () => {
  it.each([
    ['a thread keeps the other parameters and the fragment', '/projects/p1', '?x=1&thread=42&surface=map', '#top', undefined, '/chats/42?x=1&surface=map#top'],
    ['a thread is one encoded path segment', '/projects/p1', '?thread=../settings', '', undefined, '/chats/..%2Fsettings'],
    ['a thread with spaces and a query mark', '/projects/p1', '?thread=a%20b%3Fc', '', undefined, '/chats/a%20b%3Fc'],
    ['an empty thread is dropped', '/projects/p1', '?thread=&workspace=code', '#f', undefined, '/projects/p1?workspace=code#f'],
    ['a thread of two dots is dropped', '/projects/p1', '?thread=..', '', undefined, '/projects/p1'],
    ['a thread of one dot is dropped', '/projects/p1', '?thread=.&workspace=code', '', undefined, '/projects/p1?workspace=code'],
    ['a thread with a control character is dropped', '/projects/p1', '?thread=a%0Ab', '', undefined, '/projects/p1'],
    ['a thread wins over the automation path', '/projects/p1/automations/a1', '?thread=t', '', 'a1', '/chats/t'],
    ['an automation path sets its surface', '/projects/p1/automations/not-a-uuid', '?node=n1', '#x', 'not-a-uuid', '/projects/p1/automations/not-a-uuid?node=n1&surface=automation%3Anot-a-uuid#x'],
    ['another surface on an automation path is replaced', '/projects/p1/automations/a1', '?surface=documents', '', 'a1', '/projects/p1/automations/a1?surface=automation%3Aa1'],
  ])('%s', (_case, pathname, search, hash, automationId, expected) => {
    expect(projectRouteRedirect({ pathname, search, hash }, automationId)).toBe(expected);
  });

  it.each([
    ['/projects/p1', '', undefined],
    ['/projects/p1', '?workspace=code', undefined],
    ['/projects/p1/automations/a1', '?surface=automation:a1', 'a1'],
  ])('leaves %s%s in place', (pathname, search, automationId) => {
    expect(projectRouteRedirect({ pathname, search, hash: '' }, automationId)).toBeNull();
  });
});

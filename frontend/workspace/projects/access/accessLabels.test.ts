// The pure parts of sharing: the URLs of the sharing calls, the history texts, the source labels
// and the initials of an avatar.
import { describe, expect, it } from 'vitest';
import { apiRoute } from '../../../platform/api';
import { fixedTexts } from '../../../platform/i18n';
import { accessInitials, accessSourcesLabel, accessWriteNotice, describeAccessEvent } from './accessLabels';
import { invitationRequest, projectResourceUrl, type AccessHistoryEvent } from './projectAccessClient';

const t = fixedTexts('panels', 'en');

describe('projectResourceUrl', () => {
  it('keeps a server id holding "/" and "?" one encoded segment, and a query its own value', () => {
    expect(projectResourceUrl('p/1', { segments: ['members', 'user/../x?y=1'] })).toBe(`${apiRoute('projects')}/p%2F1/members/user%2F..%2Fx%3Fy%3D1`);
    expect(projectResourceUrl('p1', { segments: ['access', 'candidates'], query: { q: 'a&b=c #d', cursor: 'x/y', limit: '25' } })).toBe(
      `${apiRoute('projects', 'p1', 'access', 'candidates')}?q=a%26b%3Dc+%23d&cursor=x%2Fy&limit=25`,
    );
  });

  it('leaves out empty query values', () => {
    expect(projectResourceUrl('p1', { segments: ['access'], query: { limit: '25', cursor: null } })).toBe(`${apiRoute('projects', 'p1', 'access')}?limit=25`);
    expect(projectResourceUrl('p1', { segments: ['access', 'history'], query: { cursor: undefined } })).toBe(apiRoute('projects', 'p1', 'access', 'history'));
  });
});

describe('invitationRequest', () => {
  it.each([
    ['a person without a choice is sent with "view"', { kind: 'person', id: 'u1', name: 'Ann' }, undefined, undefined, { segments: ['members'], body: { userId: 'u1', level: 'view' } }],
    ['a team with a level', { kind: 'team', id: 'u1', name: 'Finance' }, 'edit', undefined, { segments: ['teams'], body: { teamId: 'u1', level: 'edit' } }],
    ['a role wins and is sent alone', { kind: 'person', id: 'u2', name: 'Bo' }, 'edit', 'role-1', { segments: ['members'], body: { userId: 'u2', roleId: 'role-1' } }],
  ] as const)('%s', (_name, invitee, level, roleId, expected) => {
    expect(invitationRequest(invitee, level, roleId)).toEqual({ ...expected, method: 'POST' });
  });
});

const event = (fields: Partial<AccessHistoryEvent>): AccessHistoryEvent => ({
  id: 'e1',
  eventType: 'grant_added',
  subjectType: 'user',
  subjectLabel: null,
  levelBefore: null,
  levelAfter: null,
  roleBefore: null,
  roleAfter: null,
  reason: null,
  permission: null,
  affectedGrantCount: null,
  actorEmail: null,
  createdAt: '',
  source: 'ui',
  ...fields,
});

describe('describeAccessEvent', () => {
  it.each([
    ['a grant with a level', { eventType: 'grant_added', subjectLabel: 'ann@x.io', levelAfter: 'edit' }, 'Access granted to ann@x.io', 'edit'],
    ['a grant with a role to an unnamed group', { eventType: 'grant_added', subjectType: 'team', roleAfter: 'Auditor' }, 'Access granted to a group', 'role Auditor'],
    ['a change', { eventType: 'level_changed', subjectLabel: 'Bo', levelBefore: 'view', roleAfter: 'Ops' }, 'Access changed for Bo', 'view → role Ops'],
    ['a removal', { eventType: 'grant_revoked', levelBefore: 'operate' }, 'Access removed for someone', 'Previous access: operate'],
    ['a removal on leaving', { eventType: 'grant_revoked', subjectLabel: 'Cy', reason: 'organization_exit' }, 'Access removed for Cy', 'Left the organization'],
    ['a role created', { eventType: 'role_created', subjectLabel: 'Auditor' }, 'Role created', 'Auditor'],
    ['a role updated', { eventType: 'role_updated', subjectLabel: 'Auditor', affectedGrantCount: 3 }, 'Role updated: Auditor', '3 grants affected in this project'],
    ['a role updated without a count', { eventType: 'role_updated', subjectLabel: 'Auditor' }, 'Role updated: Auditor', '0 grants affected in this project'],
    ['a role deleted', { eventType: 'role_deleted', subjectLabel: 'Auditor' }, 'Role deleted', 'Auditor'],
    ['visibility changed', { eventType: 'organization_level_changed', reason: 'visibility:private->organization' }, 'Project visibility changed', 'Restricted → Organization'],
    ['the same visibility on both sides', { eventType: 'organization_level_changed', reason: 'visibility:private->private', levelAfter: 'view' }, 'Organization access changed', '? → view'],
    ['a reason that is not a visibility', { eventType: 'organization_level_changed', reason: 'visibility:private->public', levelBefore: 'view', levelAfter: 'edit' }, 'Organization access changed', 'view → edit'],
    ['a denial', { eventType: 'permission_denied', subjectLabel: 'Di', permission: 'run.trigger' }, 'Permission denied for Di', 'run.trigger'],
    ['a denial without a permission', { eventType: 'permission_denied', subjectLabel: 'Di' }, 'Permission denied for Di', 'Action not allowed'],
    ['an unknown type', { eventType: 'audit_exported', subjectLabel: 'Eve' }, 'Access change: audit_exported', 'Eve'],
  ] as const)('%s', (_name, fields, title, detail) => {
    expect(describeAccessEvent(t, event(fields))).toEqual({ title, detail });
  });
});

describe('labels', () => {
  it('name each source, a group by its name and an unknown kind as itself', () => {
    expect(
      accessSourcesLabel(t, [{ kind: 'owner' }, { kind: 'admin' }, { kind: 'organization' }, { kind: 'direct' }, { kind: 'team', name: 'Finance' }, { kind: 'guest' }]),
    ).toBe('Owner, Organization admin, Organization, Direct access, Group: Finance, guest');
  });

  it.each([
    ['Ada Lovelace', 'ada@x.io', 'AL'],
    ['  ', 'grace.hopper@navy.mil', 'GN'],
    [undefined, undefined, '?'],
    ['cher', '', 'C'],
  ])('initials of %j and %j', (name, email, initials) => {
    expect(accessInitials(name, email)).toBe(initials);
  });

  it('tell a removal by what remains', () => {
    expect(accessWriteNotice(['visibility'], 'PATCH', null)).toBe('visibility');
    expect(accessWriteNotice(['members', 'u1'], 'PATCH', null)).toEqual({ text: 'updated' });
    expect(accessWriteNotice(['teams', 't1'], 'DELETE', { kind: 'team', remainingSources: [] })).toEqual({ text: 'groupRemoved' });
    const sources = [{ kind: 'team', name: 'Finance' }];
    expect(accessWriteNotice(['members', 'u1'], 'DELETE', { kind: 'person', remainingSources: sources })).toEqual({ text: 'directRemoved', sources });
    expect(accessWriteNotice(['members', 'u1'], 'DELETE', { kind: 'person', remainingSources: [] })).toEqual({ text: 'updated' });
  });
});

// What the sharing dialog writes about grants, sources and history events, worked out from the
// records alone, so the tables of cases test them without a page.
import type { TFunction } from 'i18next';
import type { ProjectAccessSource } from '../projectRecords';
import type { AccessCandidate, AccessHistoryEvent } from './projectAccessClient';

type ProjectTexts = TFunction<'panels'>;

/** The initials of an access avatar: the name, else the e-mail, split at blanks and at "@". */
export function accessInitials(name: string | undefined, email: string | undefined): string {
  const text = name?.trim() || email?.trim() || '';
  const letters = text
    .split(/[\s@]+/u)
    .filter((part) => part !== '')
    .slice(0, 2)
    .map((part) => Array.from(part)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}

export function groupMembersLabel(t: ProjectTexts, memberCount: number | undefined): string {
  return t('access.groupMembers', { count: memberCount ?? 0 });
}

const SOURCE_KINDS = ['owner', 'admin', 'organization', 'direct'] as const;

/** The texts of a person's sources of access, joined by ", "; an unknown kind shows itself. */
export function accessSourcesLabel(t: ProjectTexts, sources: readonly ProjectAccessSource[]): string {
  return sources
    .map((source) => {
      if (source.kind === 'team') return t('access.sources.team', { name: source.name ?? '' });
      return (SOURCE_KINDS as readonly string[]).includes(source.kind) ? t(`access.sources.${source.kind as (typeof SOURCE_KINDS)[number]}`) : source.kind;
    })
    .join(', ');
}

/** The second line of a candidate or grant: a group's member count, else the e-mail. */
export function candidateDetail(t: ProjectTexts, candidate: AccessCandidate): string {
  return candidate.kind === 'team' ? groupMembersLabel(t, candidate.memberCount) : (candidate.email ?? '');
}

/** Invitees and grants are told apart by kind and id: a person and a group may share an id. */
export function accessKey(entry: Pick<AccessCandidate, 'kind' | 'id'>): string {
  return `${entry.kind}:${entry.id}`;
}

function accessGrantLabel(t: ProjectTexts, level: string | null, role: string | null): string {
  if (role !== null && role !== '') return t('access.history.role', { role });
  return level !== null && level !== '' ? level : '?';
}

const VISIBILITY_REASON = /^visibility:(private|organization)->(private|organization)$/;

/** The title and detail of one history event. */
export function describeAccessEvent(t: ProjectTexts, event: AccessHistoryEvent): { title: string; detail: string } {
  const subject = event.subjectLabel ?? (event.subjectType === 'team' ? t('access.history.aGroup') : t('access.history.someone'));
  const before = accessGrantLabel(t, event.levelBefore, event.roleBefore);
  const after = accessGrantLabel(t, event.levelAfter, event.roleAfter);
  switch (event.eventType) {
    case 'grant_added':
      return { title: t('access.history.grantAdded', { subject }), detail: after };
    case 'level_changed':
      return { title: t('access.history.levelChanged', { subject }), detail: `${before} → ${after}` };
    case 'grant_revoked':
      return {
        title: t('access.history.grantRevoked', { subject }),
        detail: event.reason === 'organization_exit' ? t('access.history.leftOrganization') : t('access.history.previousAccess', { grant: before }),
      };
    case 'role_created':
      return { title: t('access.history.roleCreated'), detail: subject };
    case 'role_updated':
      return { title: t('access.history.roleUpdated', { subject }), detail: t('access.history.grantsAffected', { count: event.affectedGrantCount ?? 0 }) };
    case 'role_deleted':
      return { title: t('access.history.roleDeleted'), detail: subject };
    case 'organization_level_changed': {
      const visibility = VISIBILITY_REASON.exec(event.reason ?? '');
      if (visibility !== null && visibility[1] !== visibility[2]) {
        const label = (value: string) => t(`access.visibilityOptions.${value as 'private' | 'organization'}`);
        return { title: t('access.history.visibilityChanged'), detail: `${label(visibility[1] ?? '')} → ${label(visibility[2] ?? '')}` };
      }
      return { title: t('access.history.organizationAccessChanged'), detail: `${event.levelBefore ?? '?'} → ${event.levelAfter ?? '?'}` };
    }
    case 'permission_denied':
      return { title: t('access.history.permissionDenied', { subject }), detail: event.permission ?? t('access.history.actionNotAllowed') };
    default:
      return { title: t('access.history.other', { type: event.eventType }), detail: event.subjectLabel ?? '' };
  }
}

export type AccessWriteNotice = 'visibility' | { text: 'updated' } | { text: 'groupRemoved' } | { text: 'directRemoved'; sources: readonly ProjectAccessSource[] };

/** What a successful write tells: a toast for visibility, else the notice under the search field. */
export function accessWriteNotice(path: readonly string[], method: string, removed: { kind: string; remainingSources: readonly ProjectAccessSource[] } | null): AccessWriteNotice {
  if (path[0] === 'visibility') return 'visibility';
  if (method !== 'DELETE' || removed === null) return { text: 'updated' };
  if (removed.kind === 'team') return { text: 'groupRemoved' };
  return removed.remainingSources.length > 0 ? { text: 'directRemoved', sources: removed.remainingSources } : { text: 'updated' };
}

// Small pure helpers of the project views: names on one line, search, creator and access labels.
import { fixedTexts, type UiLanguage } from '../../platform/i18n';
import type { Project, ProjectAccessSource } from './projectRecords';
import { ACCESS_SOURCE_LABELS, TEAM_ACCESS_SOURCE_PREFIX } from './projectsTexts';

const LINE_BREAKS = /[\r\n\u2028\u2029]+/g;

/** Every run of line breaks (CR, LF, U+2028, U+2029) becomes one space: a name fits on one line. */
export function collapseLineBreaks(text: string): string {
  return text.replace(LINE_BREAKS, ' ');
}

/** True when the name or description contains the query (given trimmed and locale-lower-cased). */
export function projectMatchesQuery(project: Pick<Project, 'name' | 'description'>, query: string): boolean {
  return project.name.toLocaleLowerCase().includes(query) || (project.description ?? '').toLocaleLowerCase().includes(query);
}

/** Who created the project, as the card says it, in the language (the current one when null). */
export function projectCreatorLabel(
  project: Pick<Project, 'ownerId' | 'ownerName'>,
  currentUserId: string | null | undefined,
  language: UiLanguage | null = null,
): string {
  const t = fixedTexts('projects', language);
  if (currentUserId && project.ownerId === currentUserId) return t('card.createdByYou');
  if (project.ownerName) return t('card.createdBy', { name: project.ownerName });
  return t('card.createdByOther');
}

/** The number of people with access; 1 when the server did not say. */
export function projectMemberCount(project: Pick<Project, 'accessMemberCount'>): number {
  return typeof project.accessMemberCount === 'number' ? project.accessMemberCount : 1;
}

/** How the signed-in user reaches a project (fixed Spanish labels), joined with ", "; an unknown kind shows as it is. */
export function ownAccessSourcesLabel(sources: readonly ProjectAccessSource[]): string {
  return sources
    .map((source) => {
      if (source.kind === 'team') return `${TEAM_ACCESS_SOURCE_PREFIX}${source.name ?? ''}`;
      return (Object.hasOwn(ACCESS_SOURCE_LABELS, source.kind) ? ACCESS_SOURCE_LABELS[source.kind] : undefined) ?? source.kind;
    })
    .join(', ');
}

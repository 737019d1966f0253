// The project record as the "projects" endpoints answer it, read leniently at the boundary: a
// field of the wrong type is left out (every reader tolerates the optional fields being absent),
// and an entry without a text id and name does not read.
import { ORGANIZATION_ACCESS_LEVELS, type OrganizationAccessLevel } from '../../platform/access';
import { fieldsOf, isOneOf, isRecordFields, isText } from '../../platform/records';
import { type ProjectAppearance } from '../../platform/ui';

export const PROJECT_VISIBILITIES = ['private', 'organization'] as const;
export type ProjectVisibility = (typeof PROJECT_VISIBILITIES)[number];

/** How the signed-in user reaches a project; `kind` is kept as it came, so a new kind still shows. */
export interface ProjectAccessSource {
  kind: string;
  /** For "team": the team's name. */
  name?: string;
}

/** The summary of the clone that made the project. */
export interface ProjectCloneSummary {
  phase: string;
  issues: number;
}

export interface Project {
  id: string;
  name: string;
  description: string | null;
  ownerId: string;
  ownerName?: string;
  organizationId: string | null;
  visibility: ProjectVisibility;
  organizationAccessLevel?: OrganizationAccessLevel;
  createdAt: string;
  /** Null when the signed-in user has not pinned it. */
  pinnedAt: string | null;
  appearance?: ProjectAppearance | null;
  canManageAccess?: boolean;
  accessSources?: ProjectAccessSource[];
  accessMemberCount?: number;
  automationCount?: number;
  appCount?: number;
  parameterTableCount?: number;
  documentCount?: number;
  myPermissions?: string[];
  /** An access level; any other text grants nothing. */
  myLevel?: string;
  clone?: ProjectCloneSummary;
}

/** What a new project is made from. */
export interface NewProject {
  name: string;
  appearance: ProjectAppearance | null;
  /** Sent only when not empty. */
  description: string;
}

/** The fields an edit sends; each is optional. */
export interface ProjectChanges {
  name?: string;
  /** An empty text clears the description. */
  description?: string;
  /** Null returns the project to the default icon. */
  appearance?: ProjectAppearance | null;
}

export const PROJECT_NAME_MAX_LENGTH = 200;
export const PROJECT_DESCRIPTION_MAX_LENGTH = 500;

/** A stored appearance; anything that is not one (or null) reads as null, which draws the default. */
export function readProjectAppearance(value: unknown): ProjectAppearance | null {
  const { type, value: iconValue, color } = fieldsOf(value);
  if (!isOneOf(type, ['icon', 'emoji'] as const) || !isText(iconValue) || iconValue === '') return null;
  return { type, value: iconValue, color: isText(color) ? color : 'default' };
}

function readAccessSource(value: unknown): ProjectAccessSource | null {
  const { kind, name } = fieldsOf(value);
  if (!isText(kind)) return null;
  return isText(name) ? { kind, name } : { kind };
}

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

export function readProject(value: unknown): Project | null {
  const fields = fieldsOf(value);
  const { id, name } = fields;
  if (!isText(id) || id === '' || !isText(name)) return null;
  const project: Project = {
    id,
    name,
    description: isText(fields.description) ? fields.description : null,
    ownerId: isText(fields.ownerId) ? fields.ownerId : '',
    organizationId: isText(fields.organizationId) ? fields.organizationId : null,
    visibility: isOneOf(fields.visibility, PROJECT_VISIBILITIES) ? fields.visibility : 'private',
    createdAt: isText(fields.createdAt) ? fields.createdAt : '',
    pinnedAt: isText(fields.pinnedAt) ? fields.pinnedAt : null,
  };
  if (isText(fields.ownerName)) project.ownerName = fields.ownerName;
  if (isOneOf(fields.organizationAccessLevel, ORGANIZATION_ACCESS_LEVELS)) project.organizationAccessLevel = fields.organizationAccessLevel;
  if ('appearance' in fields) project.appearance = readProjectAppearance(fields.appearance);
  if (typeof fields.canManageAccess === 'boolean') project.canManageAccess = fields.canManageAccess;
  if (Array.isArray(fields.accessSources)) {
    project.accessSources = (fields.accessSources as unknown[]).map(readAccessSource).filter((source) => source !== null);
  }
  for (const key of ['accessMemberCount', 'automationCount', 'appCount', 'parameterTableCount', 'documentCount'] as const) {
    const count = fields[key];
    if (isCount(count)) project[key] = count;
  }
  if (Array.isArray(fields.myPermissions)) project.myPermissions = (fields.myPermissions as unknown[]).filter(isText);
  // An unknown level is kept: it grants nothing, which is what the checks must see.
  if (isText(fields.myLevel) && fields.myLevel !== '') project.myLevel = fields.myLevel;
  if (isRecordFields(fields.clone) && isText(fields.clone.phase)) {
    project.clone = { phase: fields.clone.phase, issues: isCount(fields.clone.issues) ? fields.clone.issues : 0 };
  }
  return project;
}

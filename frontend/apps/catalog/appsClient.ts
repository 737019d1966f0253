// The Apps of a project and the detail of one App, as the workspace reads them: names for lists
// and menus, and the App's bindings to projects for choosing where it runs.
import { apiRoute, requestApiJson, requestFailed } from '../../platform/api';
import { fieldsOf, isText, readList, requireRecord } from '../../platform/records';

export interface AppSummary {
  id: string;
  name: string;
  createdBy: string;
  /** The App's declaration id; an App without one cannot be opened. */
  appId: string | null;
  /** "disabled" for an App that cannot be opened now; other states the server names. */
  status: string;
  /** What the App is for; absent when the server names nothing. */
  description?: string;
}

export interface AppBinding {
  projectId: string;
  name: string;
  /** Only "available" bindings can host the App. */
  status: string;
}

export interface AppDetail {
  id: string;
  name: string;
  bindings: AppBinding[];
  /** "executable" for Apps that run their own script. */
  runtime: string;
}

export function readAppSummary(value: unknown): AppSummary | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || fields.id === '' || !isText(fields.name)) return null;
  const appId = isText(fields.appId) && fields.appId !== '' ? fields.appId : null;
  return {
    id: fields.id,
    name: fields.name,
    createdBy: isText(fields.createdBy) ? fields.createdBy : '',
    appId,
    status: isText(fields.status) ? fields.status : '',
    ...(isText(fields.description) && fields.description.trim() !== '' ? { description: fields.description } : {}),
  };
}

function readAppBinding(value: unknown): AppBinding | null {
  const fields = fieldsOf(value);
  if (!isText(fields.projectId) || fields.projectId === '') return null;
  return { projectId: fields.projectId, name: isText(fields.name) ? fields.name : '', status: isText(fields.status) ? fields.status : '' };
}

export function readAppDetail(value: unknown): AppDetail | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || !isText(fields.name)) return null;
  return {
    id: fields.id,
    name: fields.name,
    bindings: readList(fields.bindings, readAppBinding),
    runtime: isText(fields.runtime) ? fields.runtime : '',
  };
}

/** The project's Apps; an answer that is not a list gives none. */
export async function fetchProjectApps(projectId: string, signal?: AbortSignal): Promise<AppSummary[]> {
  const value = await requestApiJson(apiRoute('projects', projectId, 'apps'), {
    signal,
    readError: requestFailed('project apps'),
    parse: (body) => body,
  });
  return readList(value, readAppSummary);
}

/** One App's detail, by its id (a declaration reference without its "aa:" prefix). */
export function fetchApp(appId: string, signal?: AbortSignal): Promise<AppDetail> {
  return requestApiJson(apiRoute('apps', appId), { signal, parse: requireRecord(readAppDetail) });
}

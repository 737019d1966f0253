// The calls on the "projects" root of the server API: list, archived list, create, detail, edit,
// archive and restore, pin and unpin. Every call goes through the platform's request functions
// (the API base, the credentials mode, a correlation id, JSON bodies with their content type).
import {
  ApiRequestError,
  UNKNOWN_API_ERROR,
  apiRoute,
  readApiErrorInfo,
  requestApi,
  requestApiJson,
  requestApiOptionalJson,
  requestFailed,
  withFallbackErrorCode,
  type ApiErrorInfo,
} from '../../platform/api';
import { fieldsOf, isFilledText, isText, requireRecord } from '../../platform/records';
import { readProject, type NewProject, type Project, type ProjectChanges } from './projectRecords';

/** An answer with a status from 400 to 499, whose body names what was wrong. */
const isClientError = (status: number) => status >= 400 && status <= 499;

/**
 * The error of a failed edit call: the body's code for a 4xx answer (UNKNOWN replaced by the
 * fallback when one is given), the fallback (or UNKNOWN) for any other status.
 */
function projectCallError(fallbackCode: string | null) {
  return async (answer: Response | null): Promise<ApiRequestError> => {
    const fallback: ApiErrorInfo = fallbackCode === null ? UNKNOWN_API_ERROR : { code: fallbackCode };
    if (answer === null || !isClientError(answer.status)) return new ApiRequestError(fallback);
    const info = await readApiErrorInfo(answer);
    return new ApiRequestError(fallbackCode === null ? info : withFallbackErrorCode(info, fallbackCode));
  };
}

async function fetchProjectList(url: string, label: string, signal?: AbortSignal): Promise<Project[]> {
  const value = await requestApiJson(url, {
    signal,
    readError: requestFailed(label),
    parse: (answer) => answer,
  });
  if (!Array.isArray(value)) throw new Error(`invalid ${label} response`);
  return (value as unknown[]).map(readProject).filter((project) => project !== null);
}

/** The active projects of the active organization that the user can see, in the server's order. */
export function fetchProjects(signal?: AbortSignal): Promise<Project[]> {
  return fetchProjectList(apiRoute('projects'), 'projects', signal);
}

export function fetchArchivedProjects(signal?: AbortSignal): Promise<Project[]> {
  return fetchProjectList(`${apiRoute('projects')}?archived=true`, 'archived projects', signal);
}

/**
 * One project. A failure carries the body's {code, params}, with "PROJECT_LOAD_FAILED" in place of
 * an unknown code; an answer without a "name" fails the same way.
 */
export async function fetchProject(projectId: string, signal?: AbortSignal): Promise<Project> {
  try {
    return await requestApiJson(apiRoute('projects', projectId), {
      signal,
      readError: async (answer) => new ApiRequestError(answer === null ? UNKNOWN_API_ERROR : await readApiErrorInfo(answer)),
      parse: requireRecord(readProject),
    });
  } catch (error) {
    if (signal?.aborted) throw error;
    const info = error instanceof ApiRequestError ? error.info : UNKNOWN_API_ERROR;
    throw new ApiRequestError(withFallbackErrorCode(info, 'PROJECT_LOAD_FAILED'));
  }
}

/**
 * Creates a project; answers its id, or null when the answer names none (any 2xx is a success,
 * whatever its body). A failure carries the 4xx body's code, or "PROJECT_CREATE_FAILED".
 */
export async function createProject({ name, appearance, description }: NewProject): Promise<string | null> {
  const body: Record<string, unknown> = { name, appearance };
  if (description !== '') body.description = description;
  try {
    return await requestApiOptionalJson(apiRoute('projects'), {
      method: 'POST',
      json: body,
      readError: projectCallError('PROJECT_CREATE_FAILED'),
      parse: (value) => {
        const { id } = fieldsOf(value);
        return isFilledText(id) ? id : null;
      },
    });
  } catch (error) {
    throw error instanceof ApiRequestError ? new ApiRequestError(withFallbackErrorCode(error.info, 'PROJECT_CREATE_FAILED')) : error;
  }
}

/** Edits a project; a failure carries the 4xx body's code, else UNKNOWN. */
export function updateProject(projectId: string, changes: ProjectChanges): Promise<void> {
  return requestApi(apiRoute('projects', projectId), { method: 'PATCH', json: changes, readError: projectCallError(null) });
}

export function archiveProject(projectId: string): Promise<void> {
  return requestApi(apiRoute('projects', projectId, 'archive'), { method: 'PUT' });
}

export function restoreProject(projectId: string): Promise<void> {
  return requestApi(apiRoute('projects', projectId, 'archive'), { method: 'DELETE' });
}

/** Pins the project for the signed-in user, or unpins it. */
export function setProjectPinned(projectId: string, pinned: boolean): Promise<void> {
  return requestApi(apiRoute('projects', projectId, 'pin'), { method: pinned ? 'PUT' : 'DELETE' });
}

export interface ProjectOption {
  id: string;
  name: string;
}

/** The ids and names of the active projects, for filters; any failure gives an empty list. */
export async function fetchProjectOptions(): Promise<ProjectOption[]> {
  try {
    const value = await requestApiJson(apiRoute('projects'), { parse: (answer) => answer });
    if (!Array.isArray(value)) return [];
    const options: ProjectOption[] = [];
    for (const entry of value as unknown[]) {
      const { id, name } = fieldsOf(entry);
      if (isText(id) && isText(name)) options.push({ id, name });
    }
    return options;
  } catch {
    return [];
  }
}

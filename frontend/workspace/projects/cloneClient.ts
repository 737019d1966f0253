// The calls of a project's clone: start, status, retry and discard. A status answer that does not
// read is a failed call, like an error status: only a 404 says that the project has no clone.
import { apiRoute, readJsonBody, requestApi, requestApiAnswer, requestApiJson } from '../../platform/api';
import { fieldsOf, isText } from '../../platform/records';
import { parseCloneStatus, readProjectClone, type CloneStatus, type ProjectClone } from './cloneStatus';

export const CLONE_FAILED_TEXT = 'The project could not be cloned.';
export const CLONE_STATUS_FAILED_TEXT = 'The clone status could not be loaded.';
export const CLONE_DISCARD_FAILED_TEXT = 'The clone could not be discarded.';
const UNCAPTURABLE_CODE = 'PROJECT_CLONE_UNCAPTURABLE';

/** The server cannot take a copy of the source project; its message says why. */
export class CloneUncapturableError extends Error {
  override readonly name = 'CloneUncapturableError';
}

class NoCloneStatus extends Error {}

async function bodyOrNull(answer: Response): Promise<unknown> {
  try {
    return await readJsonBody(answer);
  } catch {
    // An unreadable body counts as none.
    return null;
  }
}

/** The error a clone start's body stands for: the uncapturable refusal, else its message or the fixed text. */
function cloneStartError(body: unknown): Error {
  const { code, message } = fieldsOf(body);
  if (code === UNCAPTURABLE_CODE && isText(message)) return new CloneUncapturableError(message);
  return new Error(isText(message) ? message : CLONE_FAILED_TEXT);
}

/** Starts a clone of the source project; the key makes repeated starts of one clone the same request. */
export async function cloneProject(sourceProjectId: string, cloneKey?: string): Promise<ProjectClone> {
  const answer = await requestApiAnswer(apiRoute('projects', sourceProjectId, 'clone'), {
    method: 'POST',
    json: cloneKey === undefined ? {} : { cloneKey },
    readError: async (refused) => (refused === null ? new Error(CLONE_FAILED_TEXT) : cloneStartError(await bodyOrNull(refused))),
  });
  const body = await bodyOrNull(answer);
  const clone = fieldsOf(body).code === UNCAPTURABLE_CODE ? null : readProjectClone(body);
  if (clone === null) throw cloneStartError(body);
  return clone;
}

async function cloneStatusCall(url: string, method: 'GET' | 'POST'): Promise<CloneStatus | null> {
  try {
    return await requestApiJson(url, {
      method,
      readError: (answer) => (answer?.status === 404 ? new NoCloneStatus() : new Error(CLONE_STATUS_FAILED_TEXT)),
      parse: (value) => {
        const status = parseCloneStatus(value);
        if (status === null) throw new Error(CLONE_STATUS_FAILED_TEXT);
        return status;
      },
    });
  } catch (error) {
    if (error instanceof NoCloneStatus) return null;
    throw error;
  }
}

/** The project's clone status; null when it has none (404). */
export function fetchCloneStatus(projectId: string): Promise<CloneStatus | null> {
  return cloneStatusCall(apiRoute('projects', projectId, 'clone-status'), 'GET');
}

/** Asks the server to run the failed clone again; answers the status after the retry was accepted. */
export function sendCloneRetry(projectId: string): Promise<CloneStatus | null> {
  return cloneStatusCall(apiRoute('projects', projectId, 'clone', 'retry'), 'POST');
}

export async function sendCloneDiscard(projectId: string): Promise<void> {
  try {
    await requestApi(apiRoute('projects', projectId, 'clone', 'discard'), { method: 'POST' });
  } catch {
    throw new Error(CLONE_DISCARD_FAILED_TEXT);
  }
}

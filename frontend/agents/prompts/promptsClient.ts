// The prompts requests as the composer's menu reads them: the user's own prompts and those the
// organization shares. A failure raises `PromptRequestError` with the server's message when it
// gave one for a request it refused, else the read's fixed text.
import { apiRoute, readJsonBody, requestApiJson } from '../../platform/api';
import { fieldsOf, isFilledText, isText, readList } from '../../platform/records';

export interface Prompt {
  id: string;
  name: string;
  description: string | null;
  body: string;
  /** Own prompts: "private" or "organization" (shared). */
  visibility?: string;
  /** Shared prompts: the member who shared it. */
  ownerName?: string;
  /** Shared prompts: whether this user keeps it in the menu. */
  enabled?: boolean;
}

export const USER_PROMPTS_LOAD_FAILED_TEXT = 'Could not load your prompts.';
export const ORG_PROMPTS_LOAD_FAILED_TEXT = 'Could not load the prompts shared by your organization.';

export class PromptRequestError extends Error {
  override name = 'PromptRequestError';
}

export function readPrompt(value: unknown): Prompt | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.name) || !isText(fields.body)) return null;
  return {
    id: isFilledText(fields.id) ? fields.id : fields.name,
    name: fields.name,
    description: isFilledText(fields.description) ? fields.description : null,
    body: fields.body,
    ...(isText(fields.visibility) ? { visibility: fields.visibility } : {}),
    ...(isText(fields.ownerName) ? { ownerName: fields.ownerName } : {}),
    ...(typeof fields.enabled === 'boolean' ? { enabled: fields.enabled } : {}),
  };
}

/** The error of a failed prompts request: the server's message for a refusal, else `fallback`. */
export function promptRequestError(fallback: string): (answer: Response | null) => Promise<PromptRequestError> {
  return async (answer) => {
    if (answer !== null && answer.status < 500) {
      const message = await readJsonBody(answer).then((body) => fieldsOf(body).message, () => undefined);
      if (isFilledText(message)) return new PromptRequestError(message);
    }
    return new PromptRequestError(fallback);
  };
}

function readPrompts(path: string, fallback: string, signal?: AbortSignal): Promise<Prompt[]> {
  return requestApiJson(apiRoute(path), { signal, readError: promptRequestError(fallback), parse: (value) => readList(fieldsOf(value).prompts, readPrompt) });
}

export function fetchUserPrompts(signal?: AbortSignal): Promise<Prompt[]> {
  return readPrompts('user-prompts', USER_PROMPTS_LOAD_FAILED_TEXT, signal);
}

export function fetchOrgPrompts(signal?: AbortSignal): Promise<Prompt[]> {
  return readPrompts('org-prompts', ORG_PROMPTS_LOAD_FAILED_TEXT, signal);
}

// A feedback report: what the user wrote, where they were, the environment and the page's recent
// diagnostics, sent as one multipart POST. The route is redacted like the diagnostics, since a
// query string can carry a token or a secret the user never meant to send.
import { apiRoute, CORRELATION_HEADER, requestApiJson, type ReadApiError } from '../../platform/api';
import { redactDiagnosticText, type DiagnosticEntry } from '../../platform/diagnostics';

export const FEEDBACK_DESCRIPTION_MAX_LENGTH = 4000;
export const FEEDBACK_SCREENSHOT_MAX_BYTES = 5 * 1024 * 1024;
export const FEEDBACK_SCREENSHOT_TYPE = 'image/png';
export const FEEDBACK_REQUEST_TIMEOUT_MS = 30_000;
export const FEEDBACK_TIMEOUT_MESSAGE = 'The request timed out. Your report may have been received. Check your connection before retrying.';
export const FEEDBACK_FAILED_MESSAGE = 'Could not send the feedback report.';

export interface RouteContextIds {
  projectId?: string;
  automationId?: string;
  chatId?: string;
  appId?: string;
  scheduledId?: string;
}

export interface FeedbackContext extends RouteContextIds {
  route: string;
  viewport: { w: number; h: number };
  userAgent: string;
  buildVersion: string;
  theme: 'dark' | 'light';
  correlationId: string;
  rumSessionId?: string;
  replayUrl?: string;
}

export interface FeedbackReport {
  description: string;
  context: FeedbackContext;
  diagnostics: readonly DiagnosticEntry[];
  screenshot: Blob | null;
}

export interface FeedbackAnswer {
  shortId: string;
}

export class FeedbackSubmissionError extends Error {
  readonly status: number | undefined;

  constructor(message: string, status?: number) {
    super(message);
    this.name = 'FeedbackSubmissionError';
    this.status = status;
  }
}

/** A segment percent-decoded, or as it stands when it is not valid percent-encoding. */
function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

const ROUTE_SHAPES: readonly { pattern: RegExp; keys: readonly (keyof RouteContextIds)[] }[] = [
  { pattern: /^\/projects\/([^/]+)(?:\/automations\/([^/]+))?/, keys: ['projectId', 'automationId'] },
  { pattern: /^\/chats\/([^/]+)/, keys: ['chatId'] },
  { pattern: /^\/apps\/([^/]+)/, keys: ['appId'] },
  { pattern: /^\/scheduled\/([^/]+)/, keys: ['scheduledId'] },
];

/** The ids a path names at its start: a project (and an automation in it), a chat, an App or scheduled work. */
export function routeContextIds(path: string): RouteContextIds {
  const ids: RouteContextIds = {};
  for (const { pattern, keys } of ROUTE_SHAPES) {
    const match = pattern.exec(path);
    if (!match) continue;
    keys.forEach((key, index) => {
      const segment = match[index + 1];
      if (segment !== undefined) ids[key] = decodeSegment(segment);
    });
  }
  return ids;
}

/** What the context is made of: the location's path and query in place of the route and its ids. */
export type FeedbackContextInput = Omit<FeedbackContext, 'route' | keyof RouteContextIds> & {
  path: string;
  /** The location's query string, with or without its "?". */
  query: string;
};

/** The report's `context`, its keys in the order the server reads them; empty optional ones left out. */
export function buildFeedbackContext(input: FeedbackContextInput): FeedbackContext {
  const query = input.query === '' || input.query === '?' ? '' : input.query.startsWith('?') ? input.query : `?${input.query}`;
  const context: FeedbackContext = {
    route: redactDiagnosticText(`${input.path}${query}`),
    viewport: { w: input.viewport.w, h: input.viewport.h },
    userAgent: input.userAgent,
    buildVersion: input.buildVersion,
    theme: input.theme,
    correlationId: input.correlationId,
  };
  if (input.rumSessionId) context.rumSessionId = input.rumSessionId;
  if (input.replayUrl) context.replayUrl = input.replayUrl;
  return { ...context, ...routeContextIds(input.path) };
}

/** "dark" when the root element carries the class "dark", else "light" (also when it cannot be read). */
export function documentTheme(): 'dark' | 'light' {
  try {
    return document.documentElement.classList.contains('dark') ? 'dark' : 'light';
  } catch {
    return 'light';
  }
}

/** The message of a refused report: the body's `message` (a list joined by "; "), else the status text. */
function refusalMessage(text: string, statusText: string): string {
  try {
    const body: unknown = JSON.parse(text);
    if (typeof body === 'object' && body !== null && 'message' in body) {
      const { message } = body;
      if (typeof message === 'string') return message;
      if (Array.isArray(message)) return message.map(String).join('; ');
    }
  } catch {
    // Not JSON: the status text stands.
  }
  return statusText;
}

function readAnswer(value: unknown): FeedbackAnswer {
  if (typeof value === 'object' && value !== null && 'shortId' in value && typeof value.shortId === 'string') return { shortId: value.shortId };
  throw new Error('invalid feedback answer');
}

/** The multipart body: the payload's JSON, and the screenshot named "screenshot.png" whatever its own name. */
export function feedbackReportForm(report: FeedbackReport): FormData {
  const form = new FormData();
  form.append('payload', JSON.stringify({ description: report.description, context: report.context, diagnostics: report.diagnostics }));
  if (report.screenshot) form.append('screenshot', report.screenshot, 'screenshot.png');
  return form;
}

/** A refusal read from its body, and a request that got no answer as the plain failure. */
const readFeedbackError: ReadApiError = async (answer) =>
  answer === null
    ? new FeedbackSubmissionError(FEEDBACK_FAILED_MESSAGE)
    : new FeedbackSubmissionError(refusalMessage(await answer.text(), answer.statusText), answer.status);

/**
 * Sends the report; a refusal, no answer or a time-out raises `FeedbackSubmissionError`, an answer
 * that does not read fails as a plain request failure.
 */
export async function submitFeedbackReport(report: FeedbackReport): Promise<FeedbackAnswer> {
  const form = feedbackReportForm(report);

  // Only the timer aborts this controller, so an aborted signal means the time ran out.
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), FEEDBACK_REQUEST_TIMEOUT_MS);
  try {
    // A multipart body: the browser sets the boundary. The request carries the report's correlation id.
    return await requestApiJson(apiRoute('feedback-reports'), {
      method: 'POST',
      body: form,
      headers: { [CORRELATION_HEADER]: report.context.correlationId },
      signal: controller.signal,
      readError: readFeedbackError,
      parse: readAnswer,
    });
  } catch (error) {
    if (controller.signal.aborted) throw new FeedbackSubmissionError(FEEDBACK_TIMEOUT_MESSAGE);
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

/** Why an uploaded file cannot be the screenshot, or null when it can. */
export function feedbackUploadError(file: Pick<File, 'type' | 'size'>): string | null {
  if (file.type !== FEEDBACK_SCREENSHOT_TYPE) return 'Choose a PNG image.';
  if (file.size === 0) return 'This file is empty. Choose another PNG image.';
  if (file.size > FEEDBACK_SCREENSHOT_MAX_BYTES) return 'Choose a PNG image of 5 MB or less.';
  return null;
}

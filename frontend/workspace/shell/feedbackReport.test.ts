import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { nativeVersionIn } from '../../buildSettings.config';
import { BUILD_VERSION } from '../../platform/config';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import {
  buildFeedbackContext,
  FEEDBACK_SCREENSHOT_MAX_BYTES,
  feedbackUploadError,
  feedbackReportForm,
  FeedbackSubmissionError,
  routeContextIds,
  submitFeedbackReport,
  FEEDBACK_FAILED_MESSAGE,
  type FeedbackContext,
} from './feedbackReport';
import { currentFeedbackContext } from './feedbackSending';

const world = setUpPageWorld();

afterEach(() => {
  vi.useRealTimers();
});

describe('the ids a route names', () => {
  it.each([
    ['an automation of a project', '/projects/p-1/automations/a%202', { projectId: 'p-1', automationId: 'a 2' }],
    ['a project page below the project', '/projects/p-1/documents', { projectId: 'p-1' }],
    ['a percent-encoded chat id', '/chats/chat%2F7%20x', { chatId: 'chat/7 x' }],
    ['an App', '/apps/aa%3Aapp-1', { appId: 'aa:app-1' }],
    ['scheduled work', '/scheduled/s-9/runs', { scheduledId: 's-9' }],
    ['an id that is not valid percent-encoding', '/chats/100%', { chatId: '100%' }],
    ['a shape not at the start', '/settings/projects/p-1', {}],
    ['a list without an id', '/projects', {}],
  ])('%s', (_name, path, ids) => {
    expect(routeContextIds(path)).toEqual(ids);
  });
});

const CONTEXT_INPUT = {
  viewport: { w: 1440, h: 900 },
  userAgent: 'Test agent',
  buildVersion: '1.2.3',
  theme: 'dark' as const,
  correlationId: 'corr-1',
};

describe('the report context', () => {
  it('keeps the route with its query, the ids of an automation route and nothing else, in the key order', () => {
    const context = buildFeedbackContext({ ...CONTEXT_INPUT, path: '/projects/p-1/automations/a-2', query: '?surface=map&node=n1' });
    expect(Object.keys(context)).toEqual(['route', 'viewport', 'userAgent', 'buildVersion', 'theme', 'correlationId', 'projectId', 'automationId']);
    expect(context).toMatchObject({ route: '/projects/p-1/automations/a-2?surface=map&node=n1', projectId: 'p-1', automationId: 'a-2' });
  });

  it('redacts a secret in the query as the diagnostics are redacted', () => {
    const context = buildFeedbackContext({ ...CONTEXT_INPUT, path: '/chats/c-1', query: '?token=abc123secret&view=list' });
    expect(context.route).not.toContain('abc123secret');
    expect(context.route.startsWith('/chats/c-1?')).toBe(true);
    expect(context.chatId).toBe('c-1');
  });

  it('names the version the client was built with, the native program’s', () => {
    const nativeVersion = nativeVersionIn(readFileSync(join(process.cwd(), '..', 'config', 'application_context.hpp'), 'utf8'));
    expect(nativeVersion).toMatch(/^\d+\.\d+\.\d+/);
    expect(BUILD_VERSION).toBe(nativeVersion);
    expect(currentFeedbackContext().buildVersion).toBe(nativeVersion);
  });
});

describe('an uploaded screenshot', () => {
  it.each([
    ['a PNG of exactly 5 MiB', 'image/png', FEEDBACK_SCREENSHOT_MAX_BYTES, null],
    ['a PNG one byte larger', 'image/png', FEEDBACK_SCREENSHOT_MAX_BYTES + 1, 'Choose a PNG image of 5 MB or less.'],
    ['a small JPEG', 'image/jpeg', 10, 'Choose a PNG image.'],
    ['an empty PNG', 'image/png', 0, 'This file is empty. Choose another PNG image.'],
  ])('%s', (_name, type, size, error) => {
    expect(feedbackUploadError({ type, size })).toBe(error);
  });
});

function report(screenshot: Blob | null = null) {
  const context: FeedbackContext = { route: '/chats/c-1', ...CONTEXT_INPUT, chatId: 'c-1' };
  const diagnostics = [{ kind: 'console' as const, level: 'error' as const, message: 'Boom', timestamp: '2026-01-01T00:00:00.000Z' }];
  return { description: 'It broke', context, diagnostics, screenshot };
}

describe('sending a report', () => {
  it('sends the payload in its key order and the screenshot as "screenshot.png"', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const png = new File([new Uint8Array([137, 80, 78, 71])], 'my capture.PNG', { type: 'image/png' });
    await expect(submitFeedbackReport(report(png))).resolves.toEqual({ shortId: 'FB-0001' });
    const [stored] = world.server.feedbackReports.reports;
    expect(stored?.payloadText.startsWith('{"description":"It broke","context":{"route":"/chats/c-1","viewport"')).toBe(true);
    expect(Object.keys(stored?.payload as object)).toEqual(['description', 'context', 'diagnostics']);
    expect(stored?.parts.map((part) => [part.name, part.type])).toEqual([
      ['payload', 'text/plain'],
      ['screenshot', 'image/png'],
    ]);
    expect(stored?.screenshot).toEqual(new Uint8Array([137, 80, 78, 71]));
    // The test's fetch drops a part's file name on the way (the browser test sees it arrive), so
    // the name is read from the body as built.
    expect((feedbackReportForm(report(png)).get('screenshot') as File).name).toBe('screenshot.png');
  });

  it('sends no screenshot part without a screenshot', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    await submitFeedbackReport(report(null));
    expect(world.server.feedbackReports.reports[0]?.parts.map((part) => part.name)).toEqual(['payload']);
  });

  it.each([
    ['a list of messages, joined', ['Too long', 'No screenshot'], 'Too long; No screenshot'],
    ['one message, unchanged', 'Rate limited', 'Rate limited'],
  ])('reads a refusal with %s', async (_name, message, expected) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.feedbackReports.refuseNext(422, message);
    const failure = submitFeedbackReport(report());
    await expect(failure).rejects.toBeInstanceOf(FeedbackSubmissionError);
    await expect(failure).rejects.toMatchObject({ message: expected, status: 422, name: 'FeedbackSubmissionError' });
  });

  it('reads a refusal without a JSON body by its status text', async () => {
    world.server.refuseNext('POST', '/feedback-reports', () => new Response('<html>', { status: 502, statusText: 'Bad Gateway' }));
    await expect(submitFeedbackReport(report())).rejects.toMatchObject({ message: 'Bad Gateway', status: 502 });
  });

  it('gives up after 30 s with the text that the report may have arrived', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const hold = world.server.holdNext('POST', '/feedback-reports');
    const failure = submitFeedbackReport(report());
    failure.catch(() => undefined);
    await hold.arrived;
    await vi.advanceTimersByTimeAsync(29_999);
    let settled = false;
    void failure.finally(() => (settled = true)).catch(() => undefined);
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(failure).rejects.toMatchObject({
      message: 'The request timed out. Your report may have been received. Check your connection before retrying.',
      status: undefined,
    });
    hold.release();
  });

  it('fails with the report failure text when no answer comes', async () => {
    world.server.refuseNext('POST', '/feedback-reports', () => Response.error());
    const failure = submitFeedbackReport(report());
    await expect(failure).rejects.toBeInstanceOf(FeedbackSubmissionError);
    await expect(failure).rejects.toMatchObject({ message: FEEDBACK_FAILED_MESSAGE, status: undefined });
  });

  it('fails with a plain error when an OK answer is not JSON', async () => {
    world.server.refuseNext('POST', '/feedback-reports', () => new Response('thanks', { status: 200 }));
    const failure = submitFeedbackReport(report());
    await expect(failure).rejects.not.toBeInstanceOf(FeedbackSubmissionError);
    world.server.refuseNext('POST', '/feedback-reports', () => json({ id: 'x' }));
    await expect(submitFeedbackReport(report())).rejects.not.toBeInstanceOf(FeedbackSubmissionError);
  });
});

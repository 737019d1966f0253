// The document viewer inside the real shell, driven through WebKitWebDriver: a project's image and
// PDF open in the workspace and draw (the PDF's first page inked into its canvas by the worker the
// shell serves), their bytes fetched with the bearer token and no cookie, and no element on the
// page points at the API.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { gradientPng, onePagePdf } from '../support/documentFixtures';
import { API_URL, forgetStoredToken, startDesktopWorld, storeNewOwnerSession, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { addressesStartingWith, darkPixels, goInClient, startDrivenShell, type DrivenShell } from './support/webDriver';

const FIRST_PAGE_CANVAS = '[data-pdf-page="1"][data-drawn] canvas';

describe.skipIf(SHELL_UNDER_TEST === '')('the document viewer in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let token = '';
  let projectId = '';
  let imageId = '';
  let pdfId = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    const owner = await storeNewOwnerSession(world.api);
    token = owner.token;
    projectId = world.api.projects.add({ organizationId: owner.organizationId, name: 'Month-end close' }).id;
    const add = (path: string, contentType: string, content: Uint8Array<ArrayBuffer>) =>
      world.api.documents.add({ projectId, path, contentType, content, bytes: content.length }).id;
    imageId = add('Receipt scan.png', 'image/png', gradientPng(480, 320));
    pdfId = add('Bank statement.pdf', 'application/pdf', onePagePdf('Statement of account'));
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  it('draws an image and a PDF from bytes fetched with the bearer token, no element pointing at the API', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    const driven = shell;
    const open = (documentId: string) => goInClient(driven, `/projects/${projectId}?surface=${encodeURIComponent(`document:${documentId}`)}`);
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);

    await open(imageId);
    const image = await shell.waitForElement('img[alt="Receipt scan.png"]', 'css selector', 60_000);
    const drawnImage = await waitFor(
      () =>
        driven
          .execute<{ width: number; src: string }>('return { width: arguments[0].complete ? arguments[0].naturalWidth : 0, src: arguments[0].getAttribute("src") };', {
            'element-6066-11e4-a52e-4f735466cecf': image,
          })
          .then((found) => (found.width > 0 ? found : null)),
      'the image to draw',
    );
    expect(drawnImage.width).toBe(480);
    expect(drawnImage.src).toMatch(/^blob:/);

    await open(pdfId);
    await shell.waitForElement('[data-pdf-page="1"][data-drawn] canvas', 'css selector', 60_000);
    const ink = await waitFor(() => darkPixels(driven, FIRST_PAGE_CANVAS).then((dark) => (dark > 100 ? dark : null)), 'the first page to be inked');
    expect(ink).toBeGreaterThan(100);
    expect(await driven.execute<number>('return document.querySelectorAll("iframe, embed, object").length;')).toBe(0);

    // What the page shows came through blob: addresses, never from an element at the API.
    expect(await addressesStartingWith(driven, API_URL)).toEqual([]);
    for (const documentId of [imageId, pdfId]) {
      const reads = world.api.requests.filter((request) => request.path === `/projects/${projectId}/documents/${documentId}/content`);
      expect(reads.length).toBeGreaterThan(0);
      for (const read of reads) expect(read).toMatchObject({ method: 'GET', authorization: `Bearer ${token}`, cookie: null });
    }
  });
});

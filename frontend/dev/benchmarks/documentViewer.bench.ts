// The document viewer in Chromium: the client built as users get it, against the fake workspace
// server over HTTPS, with a project holding a plain-text export at the 2 MiB preview limit, a long
// Markdown document and a 200-page PDF, and a project chat whose reply cites pages of that PDF.
// Each round starts in a fresh browser (nothing cached, as on a first opening) on the project page.
// Prints, with the machine's load average:
// - opening each document in the contextual panel, from the navigation to its drawn preview (the
//   whole text, the Markdown's rendered beginning, the PDF's first page), and from its content's
//   answer in the page to that paint, which leaves out the request and the renderer's first load;
// - for the Markdown, which the reply renderer shows up to its limit before "Show more" and puts
//   into the page a part at a time, the time until that whole part is drawn;
// - opening a citation in the project's chat: from the click (which fetches the cited fragment,
//   then opens the document's tab) to the cited page drawn in view, once with the PDF not yet
//   open, then turning the open PDF to other cited pages.
// Run from frontend/ (a few minutes):
//   npm run --silent bench:document-viewer
// Goal: the text, the Markdown's beginning and the PDF's first page drawn within 500 ms of their
// answer, the Markdown's shown part within 1,000 ms of the navigation; a cited page drawn in view within 1,000 ms when the PDF opens with it and within
// 200 ms when the PDF is already open.
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { REPLY_SHOWN_LIMIT, replyHead } from '../../chat/thread/longReply';
import { pagedPdf } from '../../e2e/support/documentFixtures';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const TEXT_BYTES = 2 * 1024 * 1024;
const MARKDOWN_BYTES = 512 * 1024;
const PDF_PAGES = 200;
const LINES_PER_PAGE = 40;
/** The page a citation opens the PDF at, then the pages the open PDF is turned to. */
const FIRST_CITED_PAGE = 150;
const TURNED_TO_PAGES = [40, 199, 90, 3];
const ROUNDS = 3;
/** How long a preview may take before the run stops with what the page shows. */
const WAIT_TIMEOUT_MS = 120_000;

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;

/** Ledger lines up to exactly the byte count (ASCII, so characters are bytes). */
function ledgerText(bytes: number): string {
  const lines: string[] = [];
  let length = 0;
  for (let index = 1; length < bytes; index += 1) {
    const line = `${String(index).padStart(7, '0')}  2026-11-${String((index % 28) + 1).padStart(2, '0')}  4010 Bank fees  EUR ${String((index * 37) % 10_000).padStart(5, ' ')}.${String(index % 100).padStart(2, '0')}  reconciled`;
    lines.push(line);
    length += line.length + 1;
  }
  return lines.join('\n').slice(0, bytes);
}

/** Sections with headings, paragraphs, lists, tables and code, up to about the byte count. */
function closeNotesMarkdown(bytes: number): string {
  const parts: string[] = ['# Month-end close notes', ''];
  let length = 0;
  for (let section = 1; length < bytes; section += 1) {
    const part = [
      `## Account ${String(section)}`,
      '',
      `The **operating account ${String(section)}** was reconciled against the bank statement; the *differences* below were posted to \`4010\`.`,
      '',
      `- Fees of period ${String(section)}: EUR ${String((section * 13) % 900)}.00`,
      `- Interest: EUR ${String((section * 7) % 300)}.50`,
      '  - accrued on the 28th',
      '',
      '| Line | Amount | Status |',
      '|---|---:|---|',
      `| ${String(section)}.1 | ${String(section * 3)}.00 | posted |`,
      `| ${String(section)}.2 | ${String(section * 5)}.25 | open |`,
      '',
      '```sql',
      `select sum(amount) from ledger where account = ${String(section)};`,
      '```',
      '',
    ].join('\n');
    parts.push(part);
    length += part.length + 1;
  }
  return parts.join('\n');
}

function statementPdf(): Uint8Array<ArrayBuffer> {
  return pagedPdf(
    Array.from({ length: PDF_PAGES }, (_, page) =>
      Array.from({ length: LINES_PER_PAGE }, (_, line) => `Page ${String(page + 1)}  line ${String(line + 1)}  2026-11-28  Card settlement  EUR ${String(((page + 1) * (line + 3) * 17) % 10_000)}.00`),
    ),
  );
}

type PreviewKind = 'text' | 'markdown' | 'pdf';

/**
 * Opens the document's surface by a navigation inside the page, then waits for its preview to be
 * drawn (the whole text, the Markdown's first heading rendered, the PDF's first page) and two frames
 * more (the second begins once the first is painted). Answers the time from the navigation and from
 * the end of the content's answer to that paint, and from the navigation until the last heading
 * given is drawn too.
 */
async function openDocument(
  page: Page,
  path: string,
  documentId: string,
  kind: PreviewKind,
  lastHeading: string | null,
): Promise<{ fromNavigation: number; fromAnswer: number; complete: number }> {
  return page.evaluate(
    async ({ path, documentId, kind, lastHeading, timeoutMs }) => {
      const drawn = () => {
        const viewer = document.querySelector(`[data-testid="project-document-viewer-${documentId}"]`);
        if (viewer === null) return false;
        if (kind === 'pdf') return viewer.querySelector('[data-pdf-page="1"][data-drawn]') !== null;
        if (kind === 'markdown') return viewer.querySelector('[data-slot="document-markdown"] h1') !== null;
        return (viewer.querySelector('pre')?.firstChild?.nodeValue?.length ?? 0) > 0;
      };
      performance.clearResourceTimings();
      const started = performance.now();
      history.pushState(null, '', path);
      dispatchEvent(new PopStateEvent('popstate', { state: null }));
      const painted = await new Promise<number>((resolve, reject) => {
        const check = () => {
          if (drawn()) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
          else if (performance.now() - started > timeoutMs) {
            const viewer = document.querySelector(`[data-testid="project-document-viewer-${documentId}"]`);
            reject(new Error(`no ${kind} preview drawn at ${location.href}: ${viewer === null ? 'no viewer' : viewer.textContent.slice(0, 300)}`));
          } else requestAnimationFrame(check);
        };
        check();
      });
      const answer = performance
        .getEntriesByType('resource')
        .filter((entry) => entry.name.includes(`/documents/${documentId}/content`))
        .at(-1) as PerformanceResourceTiming | undefined;
      // A long Markdown text goes into the page a part at a time after its beginning: the last
      // heading of the part shown tells when all of it is in.
      const complete =
        lastHeading === null
          ? painted
          : await new Promise<number>((resolve, reject) => {
              const check = () => {
                const headings = document.querySelectorAll('[data-slot="document-markdown"] h2');
                if (headings[headings.length - 1]?.textContent === lastHeading) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
                else if (performance.now() - started > timeoutMs) reject(new Error(`"${lastHeading}" not drawn at ${location.href}`));
                else requestAnimationFrame(check);
              };
              check();
            });
      return { fromNavigation: painted - started, fromAnswer: painted - (answer?.responseEnd ?? Number.NaN), complete: complete - started };
    },
    { path, documentId, kind, lastHeading, timeoutMs: WAIT_TIMEOUT_MS },
  );
}

/** Clicks the chat's citation of the page and answers the time until that page is drawn in the PDF's view. */
async function openCitation(page: Page, citedPage: number): Promise<number> {
  const chip = page.getByRole('button', { name: `Open bank statement.pdf at page ${String(citedPage)}` });
  await chip.waitFor({ timeout: 60_000 });
  const handle = await chip.elementHandle();
  return page.evaluate(
    async ({ chip, citedPage, timeoutMs }) => {
      const inView = () => {
        const box = document.querySelector('[data-slot="pdf-pages"]');
        const cited = box?.querySelector<HTMLElement>(`[data-pdf-page="${String(citedPage)}"]`);
        if (!box || !cited || cited.dataset.drawn === undefined) return false;
        // Scrolled to its top; pages drawn around it may shift it by a few pixels.
        const line = box.getBoundingClientRect().top + box.clientHeight / 4;
        const { top, bottom } = cited.getBoundingClientRect();
        return top <= line && bottom >= line;
      };
      const started = performance.now();
      (chip as HTMLElement).click();
      const painted = await new Promise<number>((resolve, reject) => {
        const check = () => {
          if (inView()) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
          else if (performance.now() - started > timeoutMs) reject(new Error(`page ${String(citedPage)} not drawn in view at ${location.href}`));
          else requestAnimationFrame(check);
        };
        check();
      });
      return painted - started;
    },
    { chip: handle, citedPage, timeoutMs: WAIT_TIMEOUT_MS },
  );
}

await withBuiltClient('quarlent-bench-document-viewer-', async ({ api, organizationId, signedInContext, pageOrigin }) => {
  const project = api.projects.add({ organizationId, name: 'Month-end close' });
  const encoder = new TextEncoder();
  const add = (path: string, contentType: string, content: Uint8Array<ArrayBuffer>) => api.documents.add({ projectId: project.id, path, contentType, content, bytes: content.length });
  const text = add('ledger export.txt', 'text/plain', encoder.encode(ledgerText(TEXT_BYTES)));
  const markdownText = closeNotesMarkdown(MARKDOWN_BYTES);
  const markdown = add('close notes.md', 'text/markdown', encoder.encode(markdownText));
  const markdownShownLastHeading = [...replyHead(markdownText, REPLY_SHOWN_LIMIT).matchAll(/^## (.+)$/gm)].at(-1)?.[1] ?? null;
  const pdf = add('bank statement.pdf', 'application/pdf', statementPdf());
  // Each citation's fragment names the project document, so opening it opens the document's tab.
  const cite = (citedPage: number) => {
    const evidenceId = `ev-page-${String(citedPage)}`;
    api.documentEvidence.add(pdf.id, evidenceId, {
      text: `Card settlement fees, page ${String(citedPage)}`,
      name: 'bank statement.pdf',
      location: { kind: 'page', page: citedPage },
      viewerKind: 'pdf',
      projectId: project.id,
      documentId: pdf.id,
    });
    return `[bank statement.pdf, p. ${String(citedPage)}](#source/${pdf.id}/page/${String(citedPage)}/evidence/${evidenceId})`;
  };
  const chat = api.chats.add({
    organizationId,
    projectId: project.id,
    title: 'Card fees in November',
    messages: [
      { role: 'user', content: 'Where do the card fees show on the November statement?' },
      { role: 'assistant', content: `The fees show on ${[FIRST_CITED_PAGE, ...TURNED_TO_PAGES].map(cite).join(', ')}.` },
    ],
  });
  const surfacePath = (documentId: string) => `/projects/${project.id}?surface=${encodeURIComponent(`document:${documentId}`)}`;

  const opened: Record<PreviewKind, { fromNavigation: number[]; fromAnswer: number[] }> = {
    text: { fromNavigation: [], fromAnswer: [] },
    markdown: { fromNavigation: [], fromAnswer: [] },
    pdf: { fromNavigation: [], fromAnswer: [] },
  };
  let contentRequests = 0;
  const markdownShown: number[] = [];
  const citedWithOpening: number[] = [];
  const citedWhileOpen: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const [kind, document] of [
      ['text', text],
      ['markdown', markdown],
      ['pdf', pdf],
    ] as const) {
      const context = await signedInContext();
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
      page.on('request', (request) => {
        if (request.url().includes('/content')) contentRequests += 1;
      });
      await page.goto(`${pageOrigin}/projects/${project.id}`);
      // The project opens on its latest chat.
      await page.getByRole('heading', { name: 'Card fees in November', level: 1 }).waitFor({ timeout: 60_000 });
      const times = await openDocument(page, surfacePath(document.id), document.id, kind, kind === 'markdown' ? markdownShownLastHeading : null);
      opened[kind].fromNavigation.push(times.fromNavigation);
      opened[kind].fromAnswer.push(times.fromAnswer);
      if (kind === 'markdown') markdownShown.push(times.complete);
      await context.close();
    }

    const context = await signedInContext();
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(`${pageOrigin}/projects/${project.id}?thread=${chat.id}`);
    citedWithOpening.push(await openCitation(page, FIRST_CITED_PAGE));
    for (const citedPage of TURNED_TO_PAGES) citedWhileOpen.push(await openCitation(page, citedPage));
    await context.close();
  }

  console.log(
    `documents: text ${(TEXT_BYTES / 1024 / 1024).toFixed(1)} MiB, Markdown ${String(Math.round(markdown.bytes / 1024))} KiB, ` +
      `PDF ${String(PDF_PAGES)} pages (${String(Math.round(pdf.bytes / 1024))} KiB); rounds: ${String(ROUNDS)}, each in a fresh browser`,
  );
  for (const [kind, label, goal] of [
    ['text', 'text at the 2 MiB limit, whole text drawn', 500],
    ['markdown', 'Markdown, its rendered beginning drawn', 500],
    ['pdf', 'PDF, first page drawn', 500],
  ] as const) {
    console.log(`${label}: from the navigation ${figure(opened[kind].fromNavigation)}; from the content's answer ${figure(opened[kind].fromAnswer)} (goal ${String(goal)} ms)`);
  }
  console.log(
    `Markdown, the part shown before "Show more" (${REPLY_SHOWN_LIMIT.toLocaleString('en')} characters) all drawn, from the navigation: ${figure(markdownShown)} (goal 1,000 ms)`,
  );
  console.log(`content requests while opening: ${String(contentRequests)} for ${String(ROUNDS * 3)} openings`);
  console.log(`citation opening the PDF at page ${String(FIRST_CITED_PAGE)}, click to the page drawn in view: ${figure(citedWithOpening)} (goal 1,000 ms)`);
  console.log(`citation turning the open PDF to pages ${TURNED_TO_PAGES.join(', ')}, click to the page drawn in view: ${figure(citedWhileOpen)} (goal 200 ms)`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});

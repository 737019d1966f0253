// A chat's Markdown exports inside the real shell, driven through WebKitWebDriver with scripted
// save-dialog answers (used in order): "Download conversation" in the chat's menu writes the
// conversation's Markdown where the dialog says, and a cancelled dialog writes nothing and shows no
// toast; a reply's "Export Markdown", a download of a blob, lands through the same native dialog.
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { goInClient, startDrivenShell, type DrivenShell } from './support/webDriver';

const ENTER = '\uE007';
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const QUESTION = 'Compare the ledger with the March bank statement.';
// The fence is left open, as a reply cut short leaves it: the file closes it.
const REPLY = 'Two entries differ:\n\n| Entry | Amount |\n| --- | --- |\n| ACME-114 | 1,200.00 |\n| ACME-117 | -300.00 |\n\n```sql\nselect * from ledger where matched = false';
const TOOL = { toolCallId: 'call-1', toolName: 'read_document', label: 'Read bank_statement.csv', status: 'completed', summary: 'Read 214 rows [March].' };
// What the file holds besides the line of its export time, with the shell in UTC (spaces plain).
const TRANSCRIPT_HEAD = '# Month-end \\*close\\*\n\n';
const TRANSCRIPT_BODY =
  '## You · 03/03/2025, 09:15 AM UTC\n\n' +
  `${QUESTION}\n\n` +
  '## Agent · 03/03/2025, 09:16 AM UTC\n\n' +
  `${REPLY}\n\`\`\`\n\n` +
  '**Tools used**\n\n' +
  '- **Read bank\\_statement.csv** (completed): Read 214 rows \\[March\\].\n';
const MINUTE_MS = 60_000;
const UTC_TIME = new Intl.DateTimeFormat('en-US', { day: '2-digit', month: '2-digit', year: 'numeric', hour: '2-digit', minute: '2-digit', timeZoneName: 'short', timeZone: 'UTC' });

/** The export lines a file made between the two moments may hold, one per minute. */
function exportLinesBetween(start: Date, end: Date): string[] {
  const lines: string[] = [];
  for (let minute = Math.floor(start.getTime() / MINUTE_MS); minute <= Math.floor(end.getTime() / MINUTE_MS); minute += 1) {
    lines.push(`_Exported on ${UTC_TIME.format(new Date(minute * MINUTE_MS))}_\n\n`);
  }
  return lines;
}

/** Spaces as plain spaces: time formats put narrow or no-break ones before the hour's half, by ICU version. */
const plainSpaces = (text: string) => text.replace(/[\u00a0\u202f]/g, ' ');

describe.skipIf(SHELL_UNDER_TEST === '')('a chat’s Markdown exports in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let folder = '';
  let chatId = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    folder = await mkdtemp(join(tmpdir(), 'quarlent-conversation-download-'));
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace', locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    chatId = world.api.chats.add({
      organizationId: organization.id,
      userId: user.id,
      title: 'Month-end *close*',
      messages: [
        { role: 'user', content: QUESTION, createdAt: '2025-03-03T09:15:00.000Z' },
        { role: 'assistant', content: REPLY, createdAt: '2025-03-03T09:16:00.000Z', toolActivities: [TOOL] },
      ],
    }).id;
    await forgetStoredToken();
    await storeToken(world.api.startSession(user.id, organization.id));
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
    await rm(folder, { recursive: true, force: true });
  });

  it('writes the conversation where the dialog says, nothing when it is cancelled, and a reply through the same dialog', async () => {
    const transcriptFile = join(folder, 'reconciliation notes.md');
    const replyFile = join(folder, 'reply for audit.md');
    // The first download's dialog is cancelled. The second answer can only be used after the first,
    // so once the conversation's file is there both downloads have had their answer, whichever asked first.
    shell = await startDrivenShell({ ...world.shellEnvironment, TZ: 'UTC', QUARLENT_TEST_DIALOG_ANSWERS: JSON.stringify([null, transcriptFile, replyFile]) });
    const driven = shell;
    const toasts = () => driven.execute<string[]>('return [...document.querySelectorAll(\'[data-slot="toast"]\')].map((toast) => toast.textContent)');
    const messageReads = () => world.api.requests.filter((request) => request.path === `/chats/${chatId}/messages`).length;
    // A menu that closes hands the focus back to its button, and until it is gone the page takes no
    // pointer: the next step waits for it to leave.
    const menuGone = () => waitFor(async () => ((await driven.execute<boolean>('return document.querySelector(\'[role="menu"]\') === null')) ? true : null), 'the menu to close', 60_000);
    const downloadConversation = async () => {
      await driven.click(await driven.waitForElement('button[aria-label="Chat options"]'));
      await driven.click(await driven.waitForElement('[data-testid="chat-download-menu-item"]'));
      await menuGone();
    };
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);

    await goInClient(shell, `/chats/${chatId}`);
    await shell.waitForElement("//*[@data-slot='assistant-message'][contains(., 'ACME-117')]", 'xpath', 60_000);
    const readsBefore = messageReads();
    const startedAt = new Date();
    await downloadConversation();
    await waitFor(() => (messageReads() > readsBefore ? true : null), 'the first download’s messages request');
    await downloadConversation();

    const transcript = await waitFor(
      () => readFile(transcriptFile, 'utf8').then((text) => (plainSpaces(text).endsWith(TRANSCRIPT_BODY) ? plainSpaces(text) : null), () => null),
      'the conversation’s file',
      60_000,
    );
    expect(transcript.startsWith(TRANSCRIPT_HEAD)).toBe(true);
    // The export time is the minute of the download; every other byte is fixed.
    const exportedOn = transcript.slice(TRANSCRIPT_HEAD.length, transcript.length - TRANSCRIPT_BODY.length);
    expect(exportLinesBetween(startedAt, new Date()).map(plainSpaces)).toContain(exportedOn);
    expect(messageReads()).toBe(readsBefore + 2);
    expect(await toasts()).toEqual([]);

    // The reply's actions show while it has the focus; the export button loads on demand.
    const exportButton = await shell.waitForElement('[data-slot="assistant-message"] button[aria-label="Export Markdown"]', 'css selector', 60_000);
    const focused = await shell.execute<boolean>('arguments[0].focus(); return document.activeElement === arguments[0];', { [ELEMENT_KEY]: exportButton });
    expect(focused).toBe(true);
    await shell.pressKeys(ENTER);
    const reply = await waitFor(
      () => readFile(replyFile, 'utf8').then((text) => (text.endsWith('= false\n') ? text : null), () => null),
      'the reply’s file',
      60_000,
    );
    expect(reply).toBe(`${REPLY}\n`);
    // The cancelled dialog wrote nothing anywhere in the folder, and nothing said it failed.
    expect((await readdir(folder)).sort()).toEqual(['reconciliation notes.md', 'reply for audit.md']);
    expect(await toasts()).toEqual([]);
  });
});

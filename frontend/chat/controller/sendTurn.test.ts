import { describe, expect, it } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import { createAnnotationSession } from '../annotations/annotationSession';
import { testDraft, testSession } from '../annotations/annotationTestDrafts';
import { attachmentErrorMessage } from '../attachments/attachmentRules';
import { messageWithAttachmentMarkers } from '../messages/attachmentMarkers';
import { ANNOTATION_INCOMPLETE_SESSION_TEXT, ANNOTATION_INCOMPLETE_TEXT } from './agentRunTexts';
import { sendTurnOf } from './sendTurn';

const LIMITS = { ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn: 2 };
const file = (name: string) => new File(['ledger'], name, { type: 'text/csv' });
const MARCH = file('march.csv');
const APRIL = file('april.csv');
const SHOT = new File(['png'], 'screenshot.png', { type: 'image/png' });

describe('a turn without drafts', () => {
  it.each([
    { name: 'is the typed text, trimmed', content: '  Reconcile March \n', files: [], text: 'Reconcile March', sent: 0 },
    { name: 'holds nothing when only blanks were typed', content: ' \n ', files: [], text: null, sent: 0 },
    { name: 'is sent with files and no text', content: ' ', files: [MARCH], text: '', sent: 1 },
    { name: 'takes as many files as the limit allows', content: 'Compare', files: [MARCH, APRIL], text: 'Compare', sent: 2 },
  ])('$name', async ({ content, files, text, sent }) => {
    const turn = await sendTurnOf(null, content, { files }, LIMITS);
    if (text === null) {
      expect(turn).toBeNull();
      return;
    }
    expect(turn).toMatchObject({ annotations: null, text, files, messageContent: messageWithAttachmentMarkers(text, files) });
    expect(turn?.sentFiles).toHaveLength(sent);
  });

  it('is refused with more files than a turn takes', async () => {
    await expect(sendTurnOf(null, 'Compare', { files: [MARCH, APRIL, file('may.csv')] }, LIMITS)).rejects.toThrow(attachmentErrorMessage('too-many-files', LIMITS));
  });
});

describe('a turn with annotation drafts', () => {
  it("takes the drafts' comments when nothing was typed, and sends their screenshots after the files without a marker", async () => {
    const session = testSession({ draft: testDraft('a2', 'Why is this total off?', { image: SHOT }), drafts: [testDraft('a1', 'Check the card fees')] });
    const turn = await sendTurnOf(session, '', { files: [MARCH] }, LIMITS);
    expect(turn?.text).toBe('Check the card fees\n\nWhy is this total off?');
    expect(turn?.files).toEqual([MARCH]);
    expect(turn?.sentFiles).toEqual([MARCH, SHOT]);
    expect(turn?.messageContent).toBe(messageWithAttachmentMarkers(turn?.text ?? '', [MARCH]));
    expect(turn?.annotations?.drafts).toHaveLength(2);
  });

  it("counts the drafts' screenshots against the files' limit", async () => {
    const session = testSession({ draft: testDraft('a1', 'Why is this total off?', { image: SHOT }) });
    await expect(sendTurnOf(session, 'Compare', { files: [MARCH, APRIL] }, LIMITS)).rejects.toThrow(attachmentErrorMessage('too-many-files', LIMITS));
  });

  it('leaves the drafts out of a turn sent for another purpose than the chat', async () => {
    const session = testSession({ draft: testDraft('a1', 'Why is this total off?', { image: SHOT }) });
    const turn = await sendTurnOf(session, 'Carry out the plan', { intent: 'execute_approved_plan' }, LIMITS);
    expect(turn).toMatchObject({ annotations: null, text: 'Carry out the plan', sentFiles: [] });
  });

  it('is refused while the session still restores its drafts, and the overlay says why', async () => {
    const session = createAnnotationSession(true, () => undefined);
    await expect(sendTurnOf(session, 'Reconcile March', {}, LIMITS)).rejects.toThrow(ANNOTATION_INCOMPLETE_TEXT);
    expect(session.getSnapshot()).toMatchObject({ active: true, error: ANNOTATION_INCOMPLETE_SESSION_TEXT });
  });
});

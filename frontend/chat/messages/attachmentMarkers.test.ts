import { describe, expect, it } from 'vitest';
import {
  attachmentDescriptor,
  attachmentMarker,
  messageWithAttachmentMarkers,
  parseAttachmentMarkers,
} from './attachmentMarkers';
import type { AttachmentDescriptor } from '../runs/agentRunTypes';

const UPLOAD = '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b';

describe('writing attachment markers', () => {
  it('appends one marker line per file after a blank line, and reads them back', () => {
    const files: AttachmentDescriptor[] = [
      { name: 'data.csv', size: 12, contentType: 'text/csv', uploadId: UPLOAD },
      { name: 'photo.png', size: 2048, contentType: 'image/png' },
    ];
    const content = messageWithAttachmentMarkers('  Compare these\n', files);
    expect(content).toBe(
      `Compare these\n\n[File adjunto: data.csv; 12 bytes; text/csv; uploadId=${UPLOAD}]\n[File adjunto: photo.png; 2048 bytes; image/png]`,
    );
    expect(parseAttachmentMarkers(content)).toEqual({ text: 'Compare these', attachments: files });
  });

  it('writes the text alone, trimmed, without files', () => {
    expect(messageWithAttachmentMarkers('  Hello  ', [])).toBe('Hello');
  });

  it('writes size 0 and the generic content type when they are unknown', () => {
    expect(attachmentMarker({ name: 'blob', contentType: '' })).toBe('[File adjunto: blob; 0 bytes; application/octet-stream]');
  });

  it('describes a file from the upload manager when it knows the file, else from the file itself', () => {
    const file = new File(['abc'], 'notes.txt');
    expect(attachmentDescriptor(file)).toEqual({ name: 'notes.txt', size: 3, contentType: 'application/octet-stream' });
    const known = attachmentDescriptor(file, () => ({ name: 'notes.txt', size: 3, contentType: 'text/plain', uploadId: UPLOAD.toUpperCase() }));
    expect(known).toEqual({ name: 'notes.txt', size: 3, contentType: 'text/plain', uploadId: UPLOAD });
    expect(messageWithAttachmentMarkers('See', [file])).toBe('See\n\n[File adjunto: notes.txt; 3 bytes; application/octet-stream]');
  });
});

describe('parseAttachmentMarkers', () => {
  const cases: { name: string; text: string; rest: string; attachments: AttachmentDescriptor[] }[] = [
    {
      name: 'letter case and white space are free, and the upload id is lower-cased',
      text: `Hi\n\n[file ADJUNTO:  report.pdf ;  42  BYTES;  application/pdf ; uploadId=${UPLOAD.toUpperCase()}  ]`,
      rest: 'Hi',
      attachments: [{ name: 'report.pdf', size: 42, contentType: 'application/pdf', uploadId: UPLOAD }],
    },
    {
      name: 'a name may hold semicolons',
      text: '[File adjunto: a; b.txt; 3 bytes; text/plain]',
      rest: '',
      attachments: [{ name: 'a; b.txt', size: 3, contentType: 'text/plain' }],
    },
    {
      name: 'a name may not span lines',
      text: '[File adjunto: a\nb.txt; 3 bytes; text/plain]',
      rest: '[File adjunto: a\nb.txt; 3 bytes; text/plain]',
      attachments: [],
    },
    {
      name: 'a size too large for a number is left out',
      text: `[File adjunto: big.bin; ${'9'.repeat(400)} bytes; application/octet-stream]`,
      rest: '',
      attachments: [{ name: 'big.bin', contentType: 'application/octet-stream' }],
    },
    {
      name: 'the turn-attachments marker goes too',
      text: `Look\n[Turn attachments uploadIds=${UPLOAD}]`,
      rest: 'Look',
      attachments: [],
    },
    {
      name: 'a text without markers stays as it is, trimmed',
      text: '  Just text [File] ',
      rest: 'Just text [File]',
      attachments: [],
    },
  ];
  it.each(cases)('$name', ({ text, rest, attachments }) => {
    expect(parseAttachmentMarkers(text)).toEqual({ text: rest, attachments });
  });
});

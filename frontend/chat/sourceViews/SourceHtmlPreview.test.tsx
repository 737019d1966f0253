import { render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const stripped = vi.hoisted(() => ({ atOnce: 0, inSteps: 0, aborted: 0 }));

vi.mock('./sanitizeSourceHtml', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./sanitizeSourceHtml')>();
  return {
    ...actual,
    sanitizeSourceHtml: (html: string) => {
      stripped.atOnce += 1;
      return actual.sanitizeSourceHtml(html);
    },
    sanitizeSourceHtmlInSteps: (html: string, signal: AbortSignal) => {
      stripped.inSteps += 1;
      signal.addEventListener('abort', () => (stripped.aborted += 1));
      return actual.sanitizeSourceHtmlInSteps(html, signal);
    },
  };
});

const { SourceHtmlPreview } = await import('./SourceHtmlPreview');

const smallPage = '<h1>Budget</h1><script src="https://cdn.example/x.js"></script>';
const longPage = `<h1>Ledger</h1>${'<p>A posted line of the ledger.</p>\n'.repeat(3_000)}`;

beforeEach(() => {
  stripped.atOnce = 0;
  stripped.inSteps = 0;
  stripped.aborted = 0;
});

const strippedCount = () => stripped.atOnce + stripped.inSteps;

describe('SourceHtmlPreview', () => {
  it.each([
    { name: 'a short page', html: smallPage, heading: 'Budget' },
    { name: 'a long page', html: longPage, heading: 'Ledger' },
  ])('strips $name only once shown, and keeps its frame while hidden again', async ({ html, heading }) => {
    const view = render(<SourceHtmlPreview html={html} title="Preview" hidden />);
    expect(screen.queryByTitle('Preview')).toBeNull();
    expect(strippedCount()).toBe(0);

    view.rerender(<SourceHtmlPreview html={html} title="Preview" />);
    const frame = await screen.findByTitle('Preview');
    expect(frame).toBeVisible();
    expect(frame.getAttribute('srcdoc')).toContain(`<h1>${heading}</h1>`);
    expect(frame.getAttribute('srcdoc')).not.toContain('cdn.example');

    view.rerender(<SourceHtmlPreview html={html} title="Preview" hidden />);
    expect(screen.getByTitle('Preview')).toBe(frame);
    expect(frame).not.toBeVisible();
    view.rerender(<SourceHtmlPreview html={html} title="Preview" />);
    expect(screen.getByTitle('Preview')).toBe(frame);
    expect(strippedCount()).toBe(1);
  });

  it('stops stripping a long page hidden before its document is ready, and starts again when shown', async () => {
    const view = render(<SourceHtmlPreview html={longPage} title="Preview" />);
    view.rerender(<SourceHtmlPreview html={longPage} title="Preview" hidden />);
    expect(stripped.inSteps).toBe(1);
    expect(stripped.aborted).toBe(1);
    expect(screen.queryByTitle('Preview')).toBeNull();

    view.rerender(<SourceHtmlPreview html={longPage} title="Preview" />);
    await waitFor(() => expect(screen.getByTitle('Preview')).toBeVisible());
    expect(stripped.inSteps).toBe(2);
  });
});

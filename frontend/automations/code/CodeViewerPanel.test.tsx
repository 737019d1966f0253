import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Toaster } from '../../platform/routing';
import { setUpPageWorld } from '../../testing/pageWorld';
import { CodeViewerPanel } from './CodeViewerPanel';

vi.mock('../../platform/code/highlightCode', () => ({ highlightCode: () => Promise.resolve(null) }));

setUpPageWorld();
afterEach(() => {
  Reflect.deleteProperty(navigator, 'clipboard');
});

function withClipboard(clipboard: Pick<Clipboard, 'writeText'> | undefined) {
  Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
}

function renderViewer() {
  render(
    <>
      <CodeViewerPanel code={'{\n  "a": 1\n}'} language="json" testId="doc-source" copyLabel="Copy document code" copyDescription="The document code is ready to paste." />
      <Toaster />
    </>,
  );
  return screen.getByRole('button', { name: 'Copy document code' });
}

describe('the code viewer', () => {
  it('copies the whole code and says so with the description it was given', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    withClipboard({ writeText });
    fireEvent.click(renderViewer());
    expect(await screen.findByText('Code copied')).toBeInTheDocument();
    expect(screen.getByText('The document code is ready to paste.')).toBeInTheDocument();
    expect(writeText).toHaveBeenCalledWith('{\n  "a": 1\n}');
  });

  it.each([
    ['the clipboard is missing', undefined],
    ['the browser refuses', { writeText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) }],
  ])('reports a failed copy when %s', async (_name, clipboard) => {
    withClipboard(clipboard);
    fireEvent.click(renderViewer());
    expect(await screen.findByText('Could not copy code')).toBeInTheDocument();
    expect(screen.getByText('Your browser did not grant clipboard access.')).toBeInTheDocument();
    expect(screen.queryByText('Code copied')).toBeNull();
  });

  it('switches its own theme without touching the page', () => {
    renderViewer();
    const box = screen.getByTestId('doc-source-code');
    expect(box).toHaveAttribute('data-code-theme', 'light');
    fireEvent.click(screen.getByRole('button', { name: 'Switch to dark theme' }));
    expect(box).toHaveAttribute('data-code-theme', 'dark');
    expect(screen.getByTestId('doc-source-theme-toggle')).toHaveAccessibleName('Switch to light theme');
    expect(document.documentElement).not.toHaveClass('dark');
  });
});

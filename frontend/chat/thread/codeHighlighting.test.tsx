// A reply's code is highlighted once its closing fence is in.
import { render, screen } from '@testing-library/react';
import type { Root } from 'hast';
import { afterEach, describe, expect, it, vi } from 'vitest';

const treeOf = (text: string): Root => ({
  type: 'root',
  children: [{ type: 'element', tagName: 'pre', properties: { className: ['shiki'] }, children: [{ type: 'text', value: text }] }],
});

afterEach(() => {
  vi.doUnmock('../../platform/code/highlightCode');
});

describe('a code block of a reply', () => {
  it('stays plain while its fence is open and is highlighted once, after it closes', async () => {
    vi.resetModules();
    const highlightCode = vi.fn((code: string) => Promise.resolve(treeOf(`highlighted ${code}`)));
    vi.doMock('../../platform/code/highlightCode', () => ({ highlightCode }));
    const { MarkdownCodeBlock } = await import('./MarkdownCodeBlock');
    const { TooltipProvider } = await import('../../platform/ui');
    const { container, rerender } = render(<MarkdownCodeBlock code="const open =" language="ts" open />, { wrapper: TooltipProvider });
    rerender(<MarkdownCodeBlock code={'const open = lines.filter(isOpen);\n'} language="ts" open />);
    expect(container.querySelector('pre code')).toHaveTextContent('const open = lines.filter(isOpen);');
    rerender(<MarkdownCodeBlock code="const open = lines.filter(isOpen);" language="ts" />);
    expect(await screen.findByText('highlighted const open = lines.filter(isOpen);')).toBeInTheDocument();
    expect(container.querySelector('[data-highlighted]')).not.toBeNull();
    expect(highlightCode.mock.calls).toEqual([['const open = lines.filter(isOpen);', 'ts']]);
  });
});

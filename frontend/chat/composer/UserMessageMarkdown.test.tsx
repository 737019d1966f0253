import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { REMOVE_RESOURCE_MENTION_EVENT } from './resourceMentionEvents';
import { ResourceMentionChip } from './ResourceMentionChip';
import { UserMessageMarkdown } from './UserMessageMarkdown';

function renderText(text: string): HTMLElement {
  const { container } = render(<UserMessageMarkdown text={text} />);
  const root = container.querySelector<HTMLElement>('[data-slot="user-message-text"]');
  if (!root) throw new Error('no message text');
  return root;
}

describe('a sent user text', () => {
  it('shows headings, numbered lists with their start, formats and line by line paragraphs', () => {
    const root = renderText('## Plan\n3. **first**\n4. *second* `code`\nplain\n\nend');
    expect(screen.getByRole('heading', { level: 4 }).textContent).toBe('Plan');
    expect(root.querySelector('ol')?.getAttribute('start')).toBe('3');
    expect(root.querySelector('strong')?.textContent).toBe('first');
    expect(root.querySelector('em')?.textContent).toBe('second');
    expect(root.querySelector('code')?.textContent).toBe('code');
    expect(Array.from(root.querySelectorAll(':scope > p:not([role])')).map((paragraph) => paragraph.textContent)).toEqual(['plain', '', 'end']);
  });

  it('opens allowed links in a new tab without a referrer and keeps other links as text', () => {
    const root = renderText('[site](https://example.com/a) [mail](mailto:ops@example.com) [bad](javascript:alert)');
    const links = Array.from(root.querySelectorAll('a'));
    expect(links.map((link) => link.getAttribute('href'))).toEqual(['https://example.com/a', 'mailto:ops@example.com']);
    for (const link of links) {
      expect(link.getAttribute('target')).toBe('_blank');
      expect(link.getAttribute('rel')).toBe('noopener noreferrer');
    }
    expect(root.textContent).toContain('[bad](javascript:alert)');
  });

  it('shows commands as command chips, resources without a remove button and other tokens as pills', () => {
    const root = renderText(':command[Plan]{name=plan} :project[Close]{name=p-1} :prompt[Weekly] \\:app\\[typed\\]');
    expect(root.querySelector('[data-slot="command-chip"]')?.textContent).toBe('Plan');
    expect(root.querySelector('[data-slot="resource-mention-chip"]')?.textContent).toBe('Close');
    expect(root.querySelector('button')).toBeNull();
    expect(root.querySelector('[data-slot="mention-chip"]')?.textContent).toBe('Weekly');
    expect(root.textContent).toContain(':app[typed]');
  });
});

describe('a resource chip in the composer', () => {
  it('asks for its removal through the window event unless the caller removes it', () => {
    const heard = vi.fn();
    window.addEventListener(REMOVE_RESOURCE_MENTION_EVENT, (event) => {
      heard((event as CustomEvent<unknown>).detail);
    });
    render(<ResourceMentionChip id="a-1" type="automation" label="Cards" isRemovable />);
    fireEvent.click(screen.getByRole('button', { name: 'Remove Cards from message context' }));
    expect(heard).toHaveBeenCalledWith({ id: 'a-1', type: 'automation' });

    const onRemove = vi.fn();
    render(<ResourceMentionChip id="a-2" type="app" label="Cash" isRemovable onRemove={onRemove} />);
    fireEvent.click(screen.getByRole('button', { name: 'Remove Cash from message context' }));
    expect(onRemove).toHaveBeenCalledTimes(1);
    expect(heard).toHaveBeenCalledTimes(1);
  });
});

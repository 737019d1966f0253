import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { i18n } from '../../platform/i18n';
import type { ToolCallPart } from '../messages/displayMessage';
import { MessagePartGroups } from './PartGroups';

// Nothing here imports the tool groups' module itself, so the first render finds it not loaded.
describe('a tool group of a message', () => {
  it('keeps its line without text until its module and captions are in, then shows the caption', async () => {
    const part: ToolCallPart = {
      type: 'tool-call',
      toolCallId: 'call-1',
      toolName: 'list_automations',
      args: { label: '' },
      argsText: '',
      isError: false,
      result: { label: '' },
    };
    const { container } = render(<MessagePartGroups parts={[part]} status={undefined} createdAt={new Date('2026-03-14T10:00:00Z')} />);
    expect(i18n.hasResourceBundle('en', 'chatTools')).toBe(false);
    expect(container.querySelector('[data-slot="tool-group-pending"]')).not.toBeNull();
    expect(container).toHaveTextContent(/^$/);

    expect(await screen.findByRole('button', { name: 'Automations listed' })).toHaveAttribute('aria-expanded', 'false');
    expect(i18n.hasResourceBundle('en', 'chatTools')).toBe(true);
    expect(container.querySelector('[data-slot="tool-group-pending"]')).toBeNull();
  });
});

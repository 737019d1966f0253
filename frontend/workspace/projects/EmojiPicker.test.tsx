import { fireEvent, render, screen, within } from '@testing-library/react';
import { EMOJI_TABLE } from 'virtual:emoji-table';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EmojiPicker } from './EmojiPicker';
import { RECENT_EMOJIS_STORAGE_KEY } from './emojiPickerModel';

afterEach(() => {
  window.localStorage.clear();
});

const shownEmoji = () => within(document.querySelector('[data-slot="emoji-grid"]')!).queryAllByRole('button').length;

describe('EmojiPicker', () => {
  it('shows 160 emoji of a category, 160 more on "Show more", and a small category whole', () => {
    render(<EmojiPicker onSelect={vi.fn()} />);
    const activities = EMOJI_TABLE.filter((row) => row[2] === 'Activities').length;
    expect(screen.getByRole('heading', { name: 'Smileys & Emotion' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Smileys & Emotion' })).toHaveAttribute('aria-pressed', 'true');
    expect(shownEmoji()).toBe(160);

    fireEvent.click(screen.getByRole('button', { name: 'People & Body' }));
    expect(shownEmoji()).toBe(160);
    fireEvent.click(screen.getByRole('button', { name: 'Show more' }));
    expect(shownEmoji()).toBe(320);

    // A category of fewer than 160 shows them all, with no "Show more".
    fireEvent.click(screen.getByRole('button', { name: 'Activities' }));
    expect(activities).toBeLessThan(160);
    expect(shownEmoji()).toBe(activities);
    expect(screen.queryByRole('button', { name: 'Show more' })).toBeNull();
  });

  it('searches every category, counts the results, and presses no category meanwhile', () => {
    render(<EmojiPicker onSelect={vi.fn()} />);
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search emojis' }), { target: { value: 'cat' } });
    const results = EMOJI_TABLE.filter((row) => row.join(' ').toLowerCase().includes('cat'));
    expect(screen.getByRole('heading', { name: `Search results (${String(results.length)})` })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'cat face' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Smileys & Emotion' })).toHaveAttribute('aria-pressed', 'false');

    fireEvent.change(screen.getByRole('searchbox', { name: 'Search emojis' }), { target: { value: 'no such emoji' } });
    expect(screen.getByText('No emojis found.')).toBeInTheDocument();
    // Choosing a category clears the search.
    fireEvent.click(screen.getByRole('button', { name: 'Recent' }));
    expect(screen.getByRole('searchbox', { name: 'Search emojis' })).toHaveValue('');
    expect(screen.getByText('Your selected emojis will appear here.')).toBeInTheDocument();
  });

  it('remembers a choice first in the recent list, cleaned of unknown entries and cut to 24', () => {
    const stored = [...EMOJI_TABLE.slice(0, 30).map(([emoji]) => emoji), 'not an emoji'];
    window.localStorage.setItem(RECENT_EMOJIS_STORAGE_KEY, JSON.stringify(['not an emoji', ...stored]));
    const onSelect = vi.fn();
    render(<EmojiPicker onSelect={onSelect} />);
    fireEvent.click(screen.getByRole('button', { name: 'Recent' }));
    expect(screen.getByRole('heading', { name: 'Recently used' })).toBeInTheDocument();
    expect(shownEmoji()).toBe(24);

    fireEvent.change(screen.getByRole('searchbox', { name: 'Search emojis' }), { target: { value: 'dog face' } });
    fireEvent.click(screen.getByRole('button', { name: 'dog face' }));
    expect(onSelect).toHaveBeenCalledWith('🐶');
    const saved = JSON.parse(window.localStorage.getItem(RECENT_EMOJIS_STORAGE_KEY) ?? '[]') as string[];
    expect(saved).toEqual(['🐶', ...stored.slice(0, 23)]);
  });
});

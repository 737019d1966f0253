import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeMatchMedia } from '../../testing/fakeMatchMedia';
import { NewChatWelcome } from './NewChatWelcome';

const REDUCED_MOTION = '(prefers-reduced-motion: reduce)';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** The delays of the typed letters of the element, in milliseconds. */
function letterDelays(element: Element): number[] {
  return Array.from(element.querySelectorAll<HTMLElement>('span[aria-hidden="true"].animate-letter-in')).map((letter) => parseFloat(letter.style.animationDelay));
}

describe('the welcome of a new conversation', () => {
  it.each([
    { mode: 'app', headline: 'What app do you want to build?', text: 'Finish the App chip with what to build. Bind project data after the app exists.' },
    {
      mode: 'skill-creator',
      headline: 'What should your new skill do?',
      text: 'Describe the task in a sentence. I will ask what I need, draft the skill and save it to your skills once you approve it.',
    },
    { mode: 'automation', headline: 'What do you want to build today?', text: 'Tell me about your financial scenario, and we’ll build the project, app, or agent together.' },
    { mode: null, headline: 'What do you want to build today?', text: 'Tell me about your financial scenario, and we’ll build the project, app, or agent together.' },
    { mode: 'toString', headline: 'What do you want to build today?', text: 'Tell me about your financial scenario, and we’ll build the project, app, or agent together.' },
  ])('compose mode $mode: “$headline”', ({ mode, headline, text }) => {
    installFakeMatchMedia();
    render(<NewChatWelcome composeMode={mode} />);
    expect(screen.getByRole('heading', { level: 1, name: headline })).toBeInTheDocument();
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(document.getElementById('new-chat-agent-logo')).not.toBeNull();
  });

  it('types a fixed headline 60 ms a letter, and a render does not start the letters again', () => {
    installFakeMatchMedia();
    const view = render(<NewChatWelcome composeMode="app" />);
    const heading = screen.getByRole('heading', { level: 1 });
    expect(letterDelays(heading).slice(0, 4)).toEqual([0, 60, 120, 180]);
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    view.rerender(<NewChatWelcome composeMode="app" />);
    expect(letterDelays(heading).slice(0, 4)).toEqual([0, 60, 120, 180]);
  });

  it('types the word after the prefix and “ today?” after the word', () => {
    installFakeMatchMedia();
    render(<NewChatWelcome />);
    const heading = screen.getByRole('heading', { level: 1 });
    const delays = letterDelays(heading);
    const prefix = 'What do you want to '.length;
    expect(delays[prefix]).toBe(prefix * 60);
    expect(delays[prefix + 'build'.length]).toBe((prefix + 'build'.length) * 60);
    expect(delays).toHaveLength('What do you want to build today?'.length);
  });

  it('turns the word every 2.6 s and lets the outgoing word go after 500 ms', () => {
    installFakeMatchMedia();
    render(<NewChatWelcome />);
    const word = () => document.getElementById('new-chat-rotating-word');
    act(() => {
      vi.advanceTimersByTime(2_599);
    });
    expect(screen.getByRole('heading', { level: 1, name: 'What do you want to build today?' })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByRole('heading', { level: 1, name: 'What do you want to audit today?' })).toBeInTheDocument();
    expect(word()?.querySelector('.animate-word-out')).toHaveTextContent('build');
    act(() => {
      vi.advanceTimersByTime(500);
    });
    expect(word()?.querySelector('.animate-word-out')).toBeNull();
    act(() => {
      vi.advanceTimersByTime(2_600 * 2);
    });
    expect(screen.getByRole('heading', { level: 1, name: 'What do you want to build today?' })).toBeInTheDocument();
  });

  it('keeps the word “build” when the user prefers reduced motion', () => {
    installFakeMatchMedia({ [REDUCED_MOTION]: true });
    render(<NewChatWelcome />);
    act(() => {
      vi.advanceTimersByTime(10_000);
    });
    expect(screen.getByRole('heading', { level: 1, name: 'What do you want to build today?' })).toBeInTheDocument();
  });
});

// The editor's node for a mention token: an inline chip that cannot be edited, whose text content
// is the token itself, so that every text reading of the editor writes the token unchanged. The
// chip is plain DOM built when the node is created: a draft holds hundreds of chips, and a React
// root for each would make reading a draft and typing into it slow.
import { $applyNodeReplacement, DecoratorNode, type EditorConfig, type LexicalEditor, type LexicalNode, type NodeKey, type SerializedLexicalNode, type Spread } from 'lexical';

export interface ComposerToken {
  token: string;
  type: string;
  label: string;
  id: string;
}

/** Builds the element that shows a token's chip inside the editor. */
export type DirectiveChipRenderer = (token: ComposerToken) => HTMLElement;

export const renderPlainTokenChip: DirectiveChipRenderer = ({ label }) => {
  const chip = document.createElement('span');
  chip.className = 'rounded-pill bg-secondary px-1.5 py-0.5 text-xs';
  chip.textContent = label;
  return chip;
};

const chipRenderers = new WeakMap<LexicalEditor, DirectiveChipRenderer>();

/** The renderer of the chips that `editor` creates from now on. */
export function setDirectiveChipRenderer(editor: LexicalEditor, renderer: DirectiveChipRenderer): void {
  chipRenderers.set(editor, renderer);
}

export type SerializedComposerTokenNode = Spread<ComposerToken, SerializedLexicalNode>;

export class ComposerTokenNode extends DecoratorNode<null> {
  __mention: ComposerToken;

  static override getType(): string {
    return 'composer-token';
  }

  static override clone(node: ComposerTokenNode): ComposerTokenNode {
    return new ComposerTokenNode(node.__mention, node.__key);
  }

  static override importJSON(serialized: Partial<ComposerToken>): ComposerTokenNode {
    const { token = '', type = '', label = '', id = label } = serialized;
    return $createComposerTokenNode({ token, type, label, id });
  }

  constructor(mention: ComposerToken, key?: NodeKey) {
    super(key);
    this.__mention = mention;
  }

  override exportJSON(): SerializedComposerTokenNode {
    return { ...super.exportJSON(), ...this.__mention };
  }

  getMention(): ComposerToken {
    return this.getLatest().__mention;
  }

  override createDOM(_config: EditorConfig, editor: LexicalEditor): HTMLElement {
    const element = document.createElement('span');
    element.setAttribute('data-slot', 'composer-token');
    element.setAttribute('data-token-type', this.__mention.type);
    element.className = 'inline-block align-baseline';
    element.append((chipRenderers.get(editor) ?? renderPlainTokenChip)(this.__mention));
    return element;
  }

  override updateDOM(): false {
    return false;
  }

  override isInline(): true {
    return true;
  }

  override getTextContent(): string {
    return this.__mention.token;
  }

  /** The chip is in the element from `createDOM`; nothing renders into it later. */
  override decorate(): null {
    return null;
  }
}

export function $createComposerTokenNode(mention: ComposerToken): ComposerTokenNode {
  return $applyNodeReplacement(new ComposerTokenNode(mention));
}

export function $isComposerTokenNode(node: LexicalNode | null | undefined): node is ComposerTokenNode {
  return node instanceof ComposerTokenNode;
}

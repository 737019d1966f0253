// The editor's node for a mention token: an inline chip that cannot be edited, whose text content
// is the token itself, so that every text reading of the editor writes the token unchanged.
import { $applyNodeReplacement, DecoratorNode, type LexicalNode, type NodeKey, type SerializedLexicalNode, type Spread } from 'lexical';
import { createContext, useContext, type ReactNode } from 'react';

export interface ComposerToken {
  token: string;
  type: string;
  label: string;
  id: string;
}

export interface DirectiveChipProps extends ComposerToken {
  /** The editor's node of the chip, so that the chip can remove or select itself. */
  nodeKey: string;
}

/** Renders the chip of a token inside the editor. */
export type DirectiveChipRenderer = (props: DirectiveChipProps) => ReactNode;

const renderPlainTokenChip: DirectiveChipRenderer = ({ label }) => <span className="rounded-pill bg-secondary px-1.5 py-0.5 text-xs">{label}</span>;

const DirectiveChipContext = createContext<DirectiveChipRenderer>(renderPlainTokenChip);
export const DirectiveChipProvider = DirectiveChipContext.Provider;

function TokenChip(props: DirectiveChipProps) {
  const renderChip = useContext(DirectiveChipContext);
  return renderChip(props);
}

export type SerializedComposerTokenNode = Spread<ComposerToken, SerializedLexicalNode>;

export class ComposerTokenNode extends DecoratorNode<ReactNode> {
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

  override createDOM(): HTMLElement {
    const element = document.createElement('span');
    element.setAttribute('data-slot', 'composer-token');
    element.setAttribute('data-token-type', this.__mention.type);
    element.className = 'inline-block align-baseline';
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

  override decorate(): ReactNode {
    return <TokenChip {...this.__mention} nodeKey={this.__key} />;
  }
}

export function $createComposerTokenNode(mention: ComposerToken): ComposerTokenNode {
  return $applyNodeReplacement(new ComposerTokenNode(mention));
}

export function $isComposerTokenNode(node: LexicalNode | null | undefined): node is ComposerTokenNode {
  return node instanceof ComposerTokenNode;
}

// A link the patch view has made but not yet placed among its objects: one the user is drawing,
// or one tried against a block's inputs. It is owned from the moment it is made; deleting it lets
// go of the source it started at first. Placing it hands it over to the view (release()).
#pragma once

#include <memory>
#include <utility>

class CLinkView;

namespace ztr {

struct UnplacedLinkDelete {
    void operator()(CLinkView* pLink) const;
};

template <class Link>
using UnplacedLink = std::unique_ptr<Link, UnplacedLinkDelete>;

template <class Link, class... Args>
UnplacedLink<Link> MakeUnplacedLink(Args&&... args) {
    return UnplacedLink<Link>(new Link(std::forward<Args>(args)...));
}

}  // namespace ztr
